// Hostile model and .air bytes through the output builders: the chunk walk,
// the code chunk resize, the in-place build for the file's own layout and
// the .air record parse and rebuild must never read out of bounds, and a
// grown RIFF model must walk again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "input/identify.hpp"
#include "output/air_texts.hpp"
#include "output/model_location.hpp"
#include "output/riff_chunks.hpp"
#include "output/update_in_place.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    Bytes file(data, size);

    static const std::vector<std::uint8_t> kCode = {0x76, 0x00, 0x02, 0x00, 0x02, 0x00, 0x22, 0x00};
    std::vector<std::uint8_t> longCode(size % 4096 + 8, 0x02);
    longCode[0] = 0x76;

    RiffWalk walk = WalkRiff(file);
    LayoutMatch match = MatchLayout(file);
    MdlFormat layout = SettledLayout(file, match);
    if (layout != 0) {
        ModelBuild a = BuildUpdatedModel(file, layout, kCode);
        ModelBuild b = BuildUpdatedModel(file, layout, longCode);
        if (layout == 11 && b.status == OutputStatus::Done && !WalkRiff(b.bytes).wellFormed && walk.wellFormed &&
            longCode.size() > static_cast<std::uint32_t>(match.bglLength))
            std::abort();
        (void)a;
    }
    for (const auto& c : walk.chunks) {
        if (c.tag == "RIFF" || c.tag == "LIST") continue;
        auto grown = ReplaceRiffChunkData(file, c.dataOffset, Bytes(longCode.data(), longCode.size()));
        if (!grown || !WalkRiff(*grown).wellFormed) std::abort();
        break;
    }

    if (auto records = ParseAirRecords(file)) {
        AirTexts texts = TextsFromAir(file, *records);
        auto rebuilt = BuildAirFile(file, *records, texts);
        if (!ParseAirRecords(rebuilt)) std::abort();
    }
    return 0;
}
