// Models as modders meet them: made by many tools, patched by hand and
// hex-edited. Sound models are broken in every way the generator knows, then
// listed, assembled and compared in all three listing modes. A model that
// opens must list; a listing the tool wrote must assemble; and the code must
// come back byte for byte unless the listing warned that it would not.
//
// QUORVEL_BROKEN_ROUNDS sets the number of models (default 72, eight of each
// breakage); the tallies are printed at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "broken_models.hpp"
#include "model_builder.hpp"
#include "shell/round_trip.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

int Rounds() {
    const char* asked = std::getenv("QUORVEL_BROKEN_ROUNDS");
    int n = asked ? std::atoi(asked) : 0;
    return n > 0 ? n : 8 * testkit::kBreakageCount;
}

const char* ModeName(ListingMode m) {
    return m == ListingMode::Standard ? "standard" : m == ListingMode::MultiResMaster ? "master" : "macro";
}

struct Tally {
    int models = 0, refused = 0, listed = 0, identical = 0, warned = 0, different = 0, listFailed = 0,
        assemblyFailed = 0;
};

TEST(BrokenModels, ComeBackIdenticalOrTheListingWarns) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_broken_sweep";
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    const std::string modelPath = (dir / "broken.mdl").string();
    const ListingMode modes[] = {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro};
    Tally tally[3];
    Tally byBreakage[testkit::kBreakageCount];  // over the three modes
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        testkit::SeededSource random(static_cast<unsigned>(round) + 1);
        const auto breakage = static_cast<testkit::Breakage>(round % testkit::kBreakageCount);
        const testkit::BrokenModel m = testkit::Break(testkit::SoundModel(random), breakage, random);
        ASSERT_TRUE(testkit::WriteBytes(modelPath, m.model));
        for (int k = 0; k < 3; ++k) {
            Tally& t = tally[k];
            Tally& b = byBreakage[static_cast<int>(breakage)];
            ++t.models;
            ++b.models;
            const RoundTripResult r = RunRoundTrip(modelPath, modes[k], (dir / "work").string());
            const std::string where = "round " + std::to_string(round) + " (" + m.what + "), " + ModeName(modes[k]) +
                                      " listing: " + DescribeRoundTrip(r);
            if (r.outcome == RoundTripResult::Outcome::Failed && r.step == "open") {
                ++t.refused;
                ++b.refused;
                continue;
            }
            if (r.outcome == RoundTripResult::Outcome::Failed && r.step == "list") {
                ++t.listFailed;
                ++b.listFailed;
                ADD_FAILURE() << "a model that opens does not list: " << where;
                continue;
            }
            ++t.listed;
            ++b.listed;
            if (!r.listingWarning.empty()) ++t.warned, ++b.warned;
            if (r.outcome == RoundTripResult::Outcome::Identical) {
                ++t.identical;
                ++b.identical;
            } else if (r.outcome == RoundTripResult::Outcome::Different) {
                ++t.different;
                ++b.different;
                EXPECT_FALSE(r.listingWarning.empty()) << "the code came back changed without a warning: " << where;
            } else {
                ++t.assemblyFailed;
                ++b.assemblyFailed;
                ADD_FAILURE() << "a listing the tool wrote does not assemble: " << where;
            }
        }
    }
    auto print = [](const char* name, const Tally& t) {
        std::printf("%-32s %4d: %4d refused at open, %4d listed (%4d identical, %3d warned, %3d different), "
                    "%3d not listed, %3d not assembled\n",
                    name, t.models, t.refused, t.listed, t.identical, t.warned, t.different, t.listFailed,
                    t.assemblyFailed);
    };
    for (int k = 0; k < 3; ++k) print(ModeName(modes[k]), tally[k]);
    for (int b = 0; b < testkit::kBreakageCount; ++b)
        print(testkit::BreakageName(static_cast<testkit::Breakage>(b)), byBreakage[b]);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
