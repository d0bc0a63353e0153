/*
 * Checks Format's printf-like conversions against expected strings, and checks that its decimal
 * point stays a period under a locale that uses a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "common/text_format.hpp"
#include "decimal_comma_locale.hpp"

namespace quorvel {
namespace {

TEST(Format, ConversionRules) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {Format("%06x", {4612}), "  1204"},      // a leading zero in the width still pads with blanks
        {Format("%02x", {0}), " 0"},
        {Format("%4.4x", {10}), "000A"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("0x0%x", {998}), "0x03E6"},
        {Format("%d", {-20}), "-20"},
        {Format("%5d", {42}), "   42"},
        {Format("%1.8e", {1.5}), "1.5000000E+000"},
        {Format("%1.8e", {-0.00025}), "-2.5000000E-004"},
        {Format("%1.3e", {1e123}), "1.00E+123"},
        {Format("%9.0n", {131055}), "  131,055"},
        {Format("%9.0n", {999}), "      999"},
        {Format("%9.0n", {1048559}), "1,048,559"},
        {Format("%1.2f", {12.345}), "12.35"},     // 12.345 is just above the half in binary
        {Format("%1.2f", {-0.001}), "0.00"},
        {Format("%-5s|", {"ab"}), "ab   |"},
        {Format("%s and %s", {"a", std::string("b")}), "a and b"},
        {Format("100%%", {}), "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Format, IgnoresTheProcessLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    std::string saved = old ? old : "C";
    // Switches the process to a decimal-comma locale; Format must still write 1.50 and not 1,50.
    QUORVEL_USE_DECIMAL_COMMA_LOCALE();
    EXPECT_EQ(Format("%1.2f", {1.5}), "1.50");
    EXPECT_EQ(Format("%1.8e", {1.5}), "1.5000000E+000");
    // Restores the locale named before the test. The name was copied into saved because the string
    // setlocale returns may be overwritten by a later call.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace quorvel
