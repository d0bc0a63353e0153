/*
 * Helpers that view and export share. They open a model into a session together with its bytes,
 * read repeated --var options into a variable state and evaluate the drawing, warning when the
 * walk is incomplete. They also build the listing lines, describe the model's variables for the
 * help text, and choose and write the output file. The OpenedModel from OpenModelForDrawing is the
 * input the later helpers take, so the model is opened first.
 */
#include "cli/model_drawing.hpp"

#include "cli/cli_support.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/text_format.hpp"
#include "common/ui_port.hpp"
#include "input/open_model.hpp"
#include "model/variables.hpp"
#include "view/evaluator.hpp"
#include "view/model_variables.hpp"

namespace quorvel::cli {

std::optional<OpenedModel> OpenModelForDrawing(const std::string& path) {
    OpenedModel m;
    ConsoleUi ui;
    ui.quiet = true;
    // Opened with a quiet console; on success the returned bytes are moved into the OpenedModel.
    auto bytes = OpenModelForCommand(m.session, path, ui);
    if (!bytes) return std::nullopt;
    m.bytes = std::move(*bytes);
    return m;
}

bool TakeVariableSettings(std::vector<std::string>& args, VariableState& state) {
    // Takes one --var per round until none is left. The first bad setting returns false, and
    // settings taken before it stay applied to state.
    for (;;) {
        bool missing = false;
        auto text = TakeOption(args, "--var", &missing);
        if (missing) {
            PrintError("option '--var' needs NAME=VALUE");
            return false;
        }
        if (!text) return true;
        auto setting = ParseVariableSetting(*text);
        if (!setting) {
            PrintError("'" + *text + "' is not a variable and a value (such as #wheels=0 or 6e=16384)");
            return false;
        }
        state.Set(setting->variable, setting->value);
    }
}

Drawing DrawModel(const OpenedModel& model, const VariableState& state) {
    Drawing d = EvaluateModel(model.session, model.bytes, state);
    // An empty description means the walk completed. Otherwise a warning is shown, but the partial
    // drawing is still returned.
    if (std::string problem = DescribeWalkEnd(d); !problem.empty()) {
        ConsoleUi ui;
        ui.ShowMessage(MessageKind::Warning, problem, MessageButtons::Ok);
    }
    return d;
}

std::vector<ListingLine> ListingLinesFor(const OpenedModel& model, bool verticesOnePerLine) {
    // The standard mode that disasm writes, with only the vertex-per-line choice changed, so the
    // line numbers match that listing.
    ListingRequest request = MakeListingRequest(model.session, "", ListingMode::Standard);
    request.verticesOnePerLine = verticesOnePerLine;
    CollectingUi quiet;  // the listing's own warnings belong to disasm
    return ListingLinesOf(model.session, request, model.bytes, quiet);
}

std::string DescribeModelVariables(const std::string& path) {
    auto model = OpenModelForDrawing(path);
    if (!model) return {};
    auto variables = VariablesTheModelReads(model->session, model->bytes);
    std::string text = "\nvariables " + path + " reads:\n";
    if (variables.empty()) text += "  none\n";
    for (const auto& v : variables) {
        // %4.4x prints at least four hex digits, so variable 0x6e appears as "0x006e", followed by
        // its range and its standing value.
        text += Format("  %-12s 0x%4.4x  %d to %d, standing %d", {v.name, v.variable, v.minimum, v.maximum, v.standing});
        // Every named variable with the same number adds its meaning, so a number with two names
        // gets both.
        for (const auto& named : NamedVariables())
            if (named.number == v.variable) text += "  (" + std::string(named.meaning) + ")";
        text += "\n";
    }
    return text;
}

std::string OutputPath(const std::optional<std::string>& given, const OpenedModel& model, const std::string& modelPath,
                       const char* extension) {
    if (given) return *given;
    std::string folder = FolderOf(modelPath);
    // A separator is added only to a non-empty folder that lacks one. An empty folder leaves a
    // bare file name, relative to the working folder.
    if (!folder.empty() && !IsPathSeparator(folder.back())) folder += PathSeparator();
    // Built from the session's model name, not from the model file's own name.
    return folder + model.session.modelName + extension;
}

bool WriteDrawingFile(const std::string& path, const std::string& text, const std::string& modelPath) {
    // Checked before writing, so an -o that names the model itself is refused and the model is
    // left untouched.
    if (SameFile(path, modelPath)) {
        PrintError(path + " is the model itself; it was not replaced");
        return false;
    }
    std::string reason;
    if (!WriteFileAtomically(path, text, &reason, Durability::Scratch)) {
        PrintFileError("cannot write the file", path, reason);
        return false;
    }
    return true;
}

}  // namespace quorvel::cli
