/*
 * Builds small byte images for the output tests. Every multi-byte value goes through the
 * little-endian PutU32/PutU16 helpers. A code file is a 32-bit length, the code and a zero end
 * word. A record file is records placed back to back with no count or padding, each being a 4-byte
 * type, a 4-byte data length and the data. CodeOfLength makes code of an exact size by filling
 * between a fixed first and last word.
 */
#include "output_fixtures.hpp"

#include <stdexcept>

namespace quorvel::testkit {

namespace {
// Least significant byte first: 0x12345678 is pushed as 78 56 34 12.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
}  // namespace

std::vector<std::uint8_t> BuildBglFile(const std::vector<std::uint8_t>& code, std::optional<std::int32_t> lengthField) {
    std::vector<std::uint8_t> f;
    // Without an override the stored length is the code size alone, not counting the 4-byte field
    // or the 2-byte end word.
    PutU32(f, static_cast<std::uint32_t>(lengthField.value_or(static_cast<std::int32_t>(code.size()))));
    f.insert(f.end(), code.begin(), code.end());
    PutU16(f, 0x0000);
    return f;
}

AirRecordSpec AirText(std::uint32_t type, const std::string& text) {
    AirRecordSpec r{type, std::vector<std::uint8_t>(text.begin(), text.end())};
    r.data.push_back(0);
    return r;
}

AirRecordSpec AirNumeric(std::uint32_t type, std::size_t n) {
    AirRecordSpec r{type, {}};
    // Byte i is (i * 37 + type) mod 256, so type 2 with n = 3 gives 02 27 4C.
    for (std::size_t i = 0; i < n; ++i) r.data.push_back(static_cast<std::uint8_t>((i * 37 + type) & 0xFF));
    return r;
}

std::vector<std::uint8_t> AirRecordBytes(const AirRecordSpec& record) {
    std::vector<std::uint8_t> f;
    PutU32(f, record.type);
    PutU32(f, static_cast<std::uint32_t>(record.data.size()));
    f.insert(f.end(), record.data.begin(), record.data.end());
    return f;
}

std::vector<std::uint8_t> BuildAirFile(const std::vector<AirRecordSpec>& records) {
    std::vector<std::uint8_t> f;
    for (const auto& r : records) {
        auto b = AirRecordBytes(r);
        f.insert(f.end(), b.begin(), b.end());
    }
    return f;
}

std::vector<std::uint8_t> CodeOfLength(std::size_t n) {
    // The first and last words are fixed, so n = 6 gives first word, one filler word, last word.
    if (n < 4 || n % 2) throw std::invalid_argument("code length must be even and at least 4");
    std::vector<std::uint8_t> code;
    PutU16(code, 0x0076);
    while (code.size() < n - 2) PutU16(code, 0x0002);
    PutU16(code, 0x0022);
    return code;
}

}  // namespace quorvel::testkit
