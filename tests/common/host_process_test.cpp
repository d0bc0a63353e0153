// What a library learns of the process it was loaded into.
#include <gtest/gtest.h>

#include "common/host_process.hpp"

namespace quorvel {
namespace {

#ifndef _WIN32
// Asking whether a library is loaded never loads it: Tolvane asks about
// Qt's widgets library in processes that must stay free of it.
TEST(HostProcess, ALibraryIsLoadedOnlyWhenTheProcessLoadedIt) {
    EXPECT_TRUE(LibraryLoaded("libc.so.6"));
    EXPECT_FALSE(LibraryLoaded("libQt6Widgets.so.6"));  // these tests do not link Qt
    EXPECT_FALSE(LibraryLoaded("libQt6Widgets.so.6"));  // and the question did not load it
    EXPECT_FALSE(LibraryLoaded("libno-such-library.so.1"));
}
#endif

}  // namespace
}  // namespace quorvel
