// The three listings of a model that holds every instruction, compared with
// expected files written by hand from the listing templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "all_instructions_model.hpp"
#include "scripted_ui.hpp"
#include "golden.hpp"
#include "input/open_model.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"
#include "model_builder.hpp"

namespace quorvel {
namespace {

// Each test builds the all-instructions model, writes it to a folder of its own under the
// temporary directory and opens it into session. List then builds a listing in memory from the
// same bytes, so the listing never depends on reading the model back.
class GoldenListing : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::vector<std::uint8_t> model;
    ModelSession session;
    ScriptedUi ui;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / "quorvel_listing_golden";
        // create_directories does nothing when the folder is already there, for example after an
        // earlier run that stopped before TearDown.
        std::filesystem::create_directories(dir);
        testkit::ModelOptions o;
        o.fullRoom = false;
        model = testkit::BuildModel(7, listingtest::AllInstructionsBuilder().Build(), o);
        auto path = (dir / "all_instructions.mdl").string();
        ASSERT_TRUE(testkit::WriteBytes(path, model));
        ASSERT_TRUE(OpenModel(session, path, ui));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The path passed to MakeListingRequest has a fixed folder, but sourceName is then set from
    // the bare name. Units default to feet, and only the master test asks for metres.
    std::string List(ListingMode mode, const std::string& sourceName, LengthUnits units = LengthUnits::Feet) {
        ListingRequest r = MakeListingRequest(session, "C:\\Sources\\" + sourceName, mode);
        r.sourceName = SourceNameOf(sourceName);
        r.units = units;
        ListingText t = BuildSourceListing(session, r, model, ui);
        // EXPECT rather than ASSERT, so an incomplete listing still returns its text and is
        // compared. The failure shows every text the scripted UI received.
        EXPECT_EQ(t.outcome, ListingText::Outcome::Complete) << ::testing::PrintToString(ui.Texts());
        return t.text;
    }
};

TEST_F(GoldenListing, Standard) {
    listingtest::ExpectGolden(List(ListingMode::Standard, "all_instructions.scx"), "listing_all_instructions.scx");
}

TEST_F(GoldenListing, MultiResolutionMaster) {
    listingtest::ExpectGolden(List(ListingMode::MultiResMaster, "all_instructions.scz", LengthUnits::Metres),
                              "listing_all_instructions_master.scz");
}

// The macro listing's source name ends in "a" before its extension, unlike the master's.
TEST_F(GoldenListing, MultiResolutionMacro) {
    listingtest::ExpectGolden(List(ListingMode::MultiResMacro, "all_instructionsa.scz"),
                              "listing_all_instructions_macro.scz");
}

}  // namespace
}  // namespace quorvel
