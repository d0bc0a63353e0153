// A new model built around new code from a prototype: the prototype's
// header, the code, zeros to the layout's end of room, the prototype's
// trailer, the length field, and for an FSDS source model its FSDS bytes.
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
#include "output/update_in_place.hpp"

namespace quorvel {

// The FSDS bytes an FSDS source model passes on to the new model.
inline constexpr std::size_t kFsdsBlockOffset = 1024;
inline constexpr std::size_t kFsdsBlockLength = 512;

// New models are offered for source models of these layouts.
bool NewModelOffered(MdlFormat openedLayout);
// The target layout preset for a code length, and the targets offered.
MdlFormat PresetNewLayout(std::int64_t codeLength);
std::vector<MdlFormat> OfferedNewLayouts(std::int64_t codeLength);

// The complete new model. fsdsSource: the whole source model when it is an
// FSDS model (layout 6 or 7); it must hold the FSDS bytes.
ModelBuild BuildNewModel(Bytes prototype, MdlFormat target, std::span<const std::uint8_t> code,
                         std::optional<Bytes> fsdsSource);

struct NewModelRequest {
    MdlFormat newMdlFormat = 0;
    std::string bglPath;
    std::string prototypeFolder;  // ends in a separator; the program's folder
};

// Builds the new model and writes it to outputPath, asking about an existing
// file first. Nothing is created or changed unless the whole model could be
// built. Source model: s.mdlFormat and s.modelPath (for the FSDS bytes).
OutputOutcome WriteNewModelTo(const ModelSession& s, const NewModelRequest& request, const std::string& outputPath,
                              UiPort& ui);

// The new-model command: asks for the output file (starting at the opened
// model's folder and name), then WriteNewModelTo.
OutputOutcome NewModelCommand(const ModelSession& s, const NewModelRequest& request, UiPort& ui);

}  // namespace quorvel
