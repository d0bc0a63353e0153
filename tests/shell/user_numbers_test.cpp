// The lengths the main window shows follow the user's locale; the C locale
// keeps the "," of the format rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

#include "shell/user_numbers.hpp"

// The environment is set the POSIX way.
#ifndef _WIN32
namespace quorvel::test {
namespace {

class LocaleEnvironment {
public:
    explicit LocaleEnvironment(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        setenv("LC_ALL", value, 1);
    }
    ~LocaleEnvironment() {
        if (old_) setenv("LC_ALL", old_->c_str(), 1);
        else unsetenv("LC_ALL");
    }

private:
    std::optional<std::string> old_;
};

bool LocaleInstalled(const char* name) {
    try {
        std::locale l(name);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(UserNumbers, GroupedAsTheUsersLocaleGroupsThousands) {
    {
        LocaleEnvironment c("C");
        EXPECT_EQ(UserThousands(131055), "  131,055");
        EXPECT_EQ(UserThousands(999), "      999");
    }
    {
        LocaleEnvironment missing("xx_NOWHERE.UTF-8");
        EXPECT_EQ(UserThousands(1048559), "1,048,559");
    }
    if (!LocaleInstalled("de_DE.utf8")) GTEST_SKIP() << "the locale de_DE.utf8 is not installed";
    LocaleEnvironment german("de_DE.utf8");
    EXPECT_EQ(UserThousands(131055), "  131.055");
    EXPECT_EQ(UserThousands(1048559), "1.048.559");
}

}  // namespace
}  // namespace quorvel::test
#endif
