// The round trip of generated models: the input bytes choose the layout,
// the instructions of the table with their operand values, data tables
// behind Jumps, and whether and how the model is then broken (bytes changed,
// targets inside instructions, counts past the block, ...); the model is
// listed, assembled and compared in all three listing modes. A model that
// opens must list, its listing must assemble, and the code must come back
// byte for byte unless the listing warned that it would not; anything else
// stops the run with the description printed.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "broken_models.hpp"
#include "common/platform.hpp"
#include "model_builder.hpp"
#include "random_code.hpp"
#include "shell/round_trip.hpp"

namespace {

class ProviderSource final : public quorvel::testkit::RandomSource {
public:
    explicit ProviderSource(FuzzedDataProvider& p) : p_(p) {}
    std::uint32_t Bits() override { return p_.ConsumeIntegral<std::uint32_t>(); }
    int Between(int lo, int hi) override { return p_.ConsumeIntegralInRange<int>(lo, hi); }

private:
    FuzzedDataProvider& p_;
};

// One folder per process, without "." in its name (the assembler cuts
// names at the first one); kept after a failure for inspection.
// (Never destroyed: the exit handler that removes it runs after the
// destructors of statics.)
const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(quorvel::TemporaryFolder()) / ("quorvel_fuzz_roundtrip_" + std::to_string(getpid()));
        fs::create_directories(dir / "work");
        auto* text = new std::string(dir.string());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return text;
    }();
    return *folder;
}

const char* ModeName(quorvel::ListingMode m) {
    using quorvel::ListingMode;
    return m == ListingMode::Standard ? "standard" : m == ListingMode::MultiResMaster ? "master" : "macro";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    FuzzedDataProvider provider(data, size);
    const int layout = provider.ConsumeIntegralInRange<int>(1, 11);
    const int count = provider.ConsumeIntegralInRange<int>(1, 48);
    // Polygons a multi-resolution listing leaves out, or none.
    const bool keptWhole = provider.ConsumeBool();
    // testkit::kBreakageCount: left whole.
    const int breakage = provider.ConsumeIntegralInRange<int>(0, testkit::kBreakageCount);
    ProviderSource random(provider);
    testkit::BrokenModel m;
    m.layout = layout;
    m.model = testkit::BuildModel(layout, testkit::PickedInstructionsCode(random, count, keptWhole));
    m.what = "random code, layout " + std::to_string(layout);
    if (breakage < testkit::kBreakageCount) m = testkit::Break(m, static_cast<testkit::Breakage>(breakage), random);
    const auto& model = m.model;

    namespace fs = std::filesystem;
    const fs::path dir(ScratchFolder());
    const std::string modelPath = (dir / "fuzz.mdl").string();
    if (!testkit::WriteBytes(modelPath, model)) return 0;
    for (ListingMode mode : {ListingMode::Standard, ListingMode::MultiResMaster, ListingMode::MultiResMacro}) {
        RoundTripResult r = RunRoundTrip(modelPath, mode, (dir / "work").string());
        if (r.outcome == RoundTripResult::Outcome::Failed && r.step == "open") return 0;
        const bool warned = r.outcome == RoundTripResult::Outcome::Different && !r.listingWarning.empty();
        if (r.outcome != RoundTripResult::Outcome::Identical && !warned) {
            std::fprintf(stderr, "round trip of %s, %s listing: %s\nmodel %s, listing %s\n", m.what.c_str(),
                         ModeName(mode), DescribeRoundTrip(r).c_str(), modelPath.c_str(), r.listingPath.c_str());
            std::fflush(stderr);
            __builtin_trap();
        }
    }
    return 0;
}
