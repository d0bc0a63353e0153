// Feeds arbitrary bytes to the layout identification and to the model
// checker's walk: both must end and stay inside the bytes whatever they say.
#include <cstddef>
#include <cstdint>

#include "common/byte_reader.hpp"
#include "input/identify.hpp"
#include "library/checker/travik_walk.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvel::Bytes file(data, size);
    quorvel::LayoutMatch match = quorvel::MatchLayout(file);
    if (match.mdlFormat != 0) (void)quorvel::BlockEndsProperly(file, match.bglOffset, match.bglLength);
    quorvel::travik::WalkResult walk = quorvel::travik::WalkModel(file);
    if (walk.correctLengthOffered) (void)quorvel::travik::CorrectedLength(walk.length, walk);
    return 0;
}
