// The product's promise, as a property: whatever the operand values, a model's
// listing assembles back to exactly the model's code, in every listing mode.
// Instructions are generated from the instruction table's own field lists
// with random values, with inline data tables behind Jumps, so every
// instruction of the main code is covered in the forms the writer chooses
// for its values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../listing/all_instructions_model.hpp"
#include "code_builder.hpp"
#include "large_model.hpp"
#include "model/instruction_set.hpp"
#include "model_builder.hpp"
#include "random_code.hpp"
#include "sample_aircraft.hpp"
#include "shell/round_trip.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testkit::CodeBuilder;

class Scratch {
public:
    explicit Scratch(const std::string& name) {
        // No "." in the folder: the macro file names are cut at the first one.
        dir_ = fs::temp_directory_path() / ("quorvel_rt_property_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch() { fs::remove_all(dir_); }
    std::string Path(const std::string& f) const { return (dir_ / f).string(); }
    std::string Dir() const { return dir_.string(); }

private:
    fs::path dir_;
};

const char* ModeName(ListingMode m) {
    return m == ListingMode::Standard ? "standard" : m == ListingMode::MultiResMaster ? "master" : "macro";
}

void ExpectIdentical(const std::vector<std::uint8_t>& code, int layout, ListingMode mode, const std::string& what) {
    Scratch scratch(std::string(what) + "_" + std::to_string(layout) + "_" + ModeName(mode));
    auto model = scratch.Path("plane.mdl");
    ASSERT_TRUE(testkit::WriteBytes(model, testkit::BuildModel(layout, code)));
    auto work = scratch.Path("work");
    fs::create_directories(work);
    RoundTripResult r = RunRoundTrip(model, mode, work);
    std::string listing;
    if (r.outcome != RoundTripResult::Outcome::Identical && !r.listingPath.empty()) {
        std::FILE* f = std::fopen(r.listingPath.c_str(), "rb");
        if (f) {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) listing.append(buf, n);
            std::fclose(f);
        }
    }
    EXPECT_EQ(r.outcome, RoundTripResult::Outcome::Identical)
        << what << ", layout " << layout << ", " << ModeName(mode) << ": " << DescribeRoundTrip(r) << "\n"
        << listing.substr(0, 20000);
}

// A multi-resolution listing leaves out polygons of fewer than 3 vertices:
// its models hold none.
class RoundTripProperty : public ::testing::TestWithParam<ListingMode> {
protected:
    bool KeptWhole() const { return GetParam() != ListingMode::Standard; }
};

TEST_P(RoundTripProperty, EveryInstructionWithRandomOperands) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        testkit::SeededSource random(seed);
        ExpectIdentical(testkit::EveryInstructionCode(random, KeptWhole()), 7, GetParam(), "random" + std::to_string(seed));
    }
}

// Random picks of instructions and data tables, displacements forwards and
// backwards, in every layout.
TEST_P(RoundTripProperty, RandomPicksInEveryLayout) {
    for (unsigned seed = 1; seed <= 22; ++seed) {
        testkit::SeededSource random(seed);
        int layout = static_cast<int>(seed % 11) + 1;
        ExpectIdentical(testkit::PickedInstructionsCode(random, 40, KeptWhole()), layout, GetParam(),
                        "picked" + std::to_string(seed));
    }
}

TEST_P(RoundTripProperty, EveryInstructionAndDataTable) {
    ExpectIdentical(listingtest::AllInstructionsBuilder(!KeptWhole()).Build(), 7, GetParam(), "all_instructions");
}

TEST_P(RoundTripProperty, SampleAircraftInEveryWritableLayout) {
    for (int layout : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        ExpectIdentical(testkit::BuildSampleAircraftCode(), layout, GetParam(), "sample");
}

TEST_P(RoundTripProperty, LargeModel) {
    ExpectIdentical(testkit::BuildLargeModelCode(300 * 1024), 7, GetParam(), "large");
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTripProperty,
                         ::testing::Values(ListingMode::Standard, ListingMode::MultiResMaster,
                                           ListingMode::MultiResMacro),
                         [](const auto& info) { return std::string(ModeName(info.param)); });

}  // namespace
}  // namespace quorvel
