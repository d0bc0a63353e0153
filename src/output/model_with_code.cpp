/*
 * Builds in memory the model an update would produce with new code, then scans it so a preview can
 * draw it without writing anything. ModelWithNewCode splices the code in where the old block began
 * and pads with zeros for the old tail's length. It rescans with a UI that shows nothing, then
 * copies the texture settings from the opened model.
 */
#include "output/model_with_code.hpp"

#include <algorithm>
#include <limits>

#include "common/ui_port.hpp"
#include "input/code_scan.hpp"
#include "input/open_model.hpp"

namespace quorvel {

namespace {

constexpr const char* kNoCode = "The assembled code is empty";
constexpr const char* kModelNotRead = "The opened model's code is not at hand";
constexpr const char* kCodeNotWalked = "The assembled code cannot be walked";

ModelWithCode Refused(std::string why) {
    ModelWithCode m;
    m.problem = std::move(why);
    return m;
}

}  // namespace

ModelWithCode ModelWithNewCode(const ModelSession& s, Bytes modelBytes, std::span<const std::uint8_t> code) {
    if (code.size() < 2) return Refused(kNoCode);
    // The length must fit the session's 32-bit bglLength, which is set from it below.
    if (code.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return Refused(kCodeNotWalked);
    const auto begin = static_cast<std::size_t>(std::max(s.bglOffset, 0));
    const auto oldEnd = begin + static_cast<std::size_t>(std::max(s.bglLength, 0));
    if (s.mdlFormat == 0 || oldEnd > modelBytes.size()) return Refused(kModelNotRead);

    ModelWithCode m;
    // Example: a 60-byte block at 100 in a 200-byte read, with 30 bytes of new code, gives 100
    // copied, 30 inserted and 40 zeros, 170 bytes in all.
    m.bytes.reserve(begin + code.size() + (modelBytes.size() - oldEnd));
    m.bytes.assign(modelBytes.begin(), modelBytes.begin() + static_cast<std::ptrdiff_t>(begin));
    m.bytes.insert(m.bytes.end(), code.begin(), code.end());
    // As far past the block as the old read went: room for the longest
    // instruction a walk near the end may look at, zero as an update leaves it.
    m.bytes.resize(m.bytes.size() + (modelBytes.size() - oldEnd), 0);

    m.session = s;
    m.session.bglLength = static_cast<std::int32_t>(code.size());
    CollectingUi quiet;
    if (auto failure = ScanModelCode(m.session, m.bytes, quiet))
        return Refused(failure->message.empty() ? std::string(kCodeNotWalked) : kCodeNotWalked + (": " + failure->message));
    ArrangeScannedModel(m.session);
    // Copied after the scan and arrangement, so these two fields come from the opened model
    // whatever those steps left in them.
    m.session.bitmapTextures = s.bitmapTextures;
    m.session.textureDir = s.textureDir;
    m.ok = true;
    return m;
}

}  // namespace quorvel
