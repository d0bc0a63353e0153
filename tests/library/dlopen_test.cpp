// Loads the built shared library the way the main program does and calls
// its assembler export by name.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "asm_test_support.hpp"

namespace quorvel {
namespace {

using asmtest::Listing;
using asmtest::ReadLines;
using asmtest::ScratchFolder;
using Lines = std::vector<std::string>;

using WriteBglFn = std::int16_t (*)(const char*);

// The export is expected to return -1 after a successful assembly and 0 otherwise, including for a
// null path and a missing file. Each call rewrites AsmErr.log beside the source.
TEST(TolvaneLibrary, FnWriteBgl1ByName) {
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here rather than at the
    // call.
    void* lib = dlopen(QUORVEL_BUILD_DIR "/Tolvane.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto fn = reinterpret_cast<WriteBglFn>(dlsym(lib, "FnWriteBgl1"));
    ASSERT_NE(fn, nullptr);

    ScratchFolder folder;
    std::string broken = folder.Write("broken.scx", Listing({"Area( R )", ":L1", "Bogus( 1 )", ":L1", "EndA"}));
    // Both first-pass errors are logged, and the log gives each one's line number.
    EXPECT_EQ(fn(broken.c_str()), 0);
    EXPECT_EQ(ReadLines(folder.File("AsmErr.log")),
              (Lines{"Error in Line 2 -  bogus(   Unknown Command", "Error in Line 3 -  :l1   Duplicate label",
                     "Assembly Failed on 1st Pass  2 error(s)"}));

    std::string clean = folder.Write("clean.scx", Listing({"Area( R )", ":L1", "  Jump( :L1 )", "EndA"}));
    EXPECT_EQ(fn(clean.c_str()), -1);
    EXPECT_EQ(ReadLines(folder.File("AsmErr.log")),
              (Lines{folder.File("clean.ppf") + " 1st Pass Complete", "Assembled OK"}));
    EXPECT_EQ(asmtest::ReadBytes(folder.File("clean.bgl")),
              (std::vector<unsigned char>{4, 0, 0, 0, 0x0D, 0, 0, 0, 0, 0}));

    // A null path is refused with 0 rather than being dereferenced.
    EXPECT_EQ(fn(nullptr), 0);
    EXPECT_EQ(fn(folder.File("absent.scx").c_str()), 0);
    dlclose(lib);
}

}  // namespace
}  // namespace quorvel
