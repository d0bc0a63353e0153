// Tests that need a decimal-comma locale switch to de_DE.UTF-8, which the
// setup script installs. Where it is missing such a test is skipped, except
// under CI (CI=true): there the setup has run, and a missing locale means a
// test that silently checks nothing, so the run fails.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace quorvel::testkit {

inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";

inline bool RunningUnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace quorvel::testkit

// Sets the decimal-comma locale for the rest of the test, or ends the test:
// skipped on a machine without the locale, failed under CI.
#define QUORVEL_USE_DECIMAL_COMMA_LOCALE()                                                       \
    do {                                                                                          \
        if (std::setlocale(LC_ALL, ::quorvel::testkit::kDecimalCommaLocale) == nullptr) {         \
            if (::quorvel::testkit::RunningUnderCi())                                             \
                FAIL() << ::quorvel::testkit::kDecimalCommaLocale << " is not installed under CI"; \
            GTEST_SKIP() << ::quorvel::testkit::kDecimalCommaLocale << " is not installed";       \
        }                                                                                         \
    } while (false)
