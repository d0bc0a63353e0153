// Update in place: new code from a .bgl file written over a model's code
// block, with its length field and the zero fill of the layout's room. The
// new file is built whole in memory and then replaces the model in one step,
// so a failure leaves the model exactly as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/byte_reader.hpp"
#include "common/ui_port.hpp"
#include "input/model_session.hpp"
#include "output/output_result.hpp"

namespace quorvel {

// Where new code goes in the layouts with a fixed room.
struct UpdatePlacement {
    std::int32_t codeOffset;
    std::int32_t lengthFieldOffset;
    std::int32_t fillLimit;  // last offset the zero fill reaches
};

// Layouts 2, 3, 6, 7 and 9; nothing for the others (layout 11 has no fixed
// room, the rest are never updated).
std::optional<UpdatePlacement> FixedUpdatePlacement(MdlFormat format);

struct ModelBuild {
    OutputStatus status = OutputStatus::Failed;  // Done: bytes hold the new file
    std::string message;
    std::vector<std::uint8_t> bytes;
};

// The complete updated model for a file of the given layout. Layout 11:
// code no longer than the old block goes over it and only the chunk's length
// field changes; longer code gets a resized code chunk, the containers
// around it resized and the chunks after it moved.
ModelBuild BuildUpdatedModel(Bytes model, MdlFormat format, std::span<const std::uint8_t> code);

// The update command: reads the model at s.modelPath and the code of the
// .bgl file, asks about the backup, keeps the old model as the .bak when
// asked, and replaces the model. Every failure has been shown through ui.
OutputOutcome UpdateModelInPlace(const ModelSession& s, const std::string& bglPath, UiPort& ui);

}  // namespace quorvel
