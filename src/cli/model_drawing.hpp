// What `view` and `export` share: open a model, read the --var settings and
// evaluate the code for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/model_session.hpp"
#include "listing/source_listing.hpp"
#include "view/drawing.hpp"
#include "view/variable_state.hpp"

namespace quorvel::cli {

struct OpenedModel {
    ModelSession session;
    std::vector<std::uint8_t> bytes;
};

// Reads, identifies and scans MODEL; errors are printed. Empty on failure.
std::optional<OpenedModel> OpenModelForDrawing(const std::string& path);

// Takes every "--var NAME=VALUE" from args into the standing state; false
// (with the error printed) for a setting that is not a variable and a value.
bool TakeVariableSettings(std::vector<std::string>& args, VariableState& state);

// Evaluates the model; a walk that did not complete is reported as a warning.
Drawing DrawModel(const OpenedModel& model, const VariableState& state);

// The line of each instruction in the model's standard listing (as
// `disasm` writes it); empty when the listing cannot be written.
std::vector<ListingLine> ListingLinesFor(const OpenedModel& model, bool verticesOnePerLine);

// The variables MODEL reads, as lines for the help text; empty when MODEL
// does not open.
std::string DescribeModelVariables(const std::string& path);

// OUT as given, or the model's name beside it with the extension.
std::string OutputPath(const std::optional<std::string>& given, const OpenedModel& model, const std::string& modelPath,
                       const char* extension);

// Writes a drawing's file whole (never over the model itself); false with
// the error printed.
bool WriteDrawingFile(const std::string& path, const std::string& text, const std::string& modelPath);

}  // namespace quorvel::cli
