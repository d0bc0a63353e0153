/*
 * Implements the view subcommand. It takes the output, view, shading, listing and variable options
 * from a copy of the arguments, opens the model, evaluates its drawing code for the variable state
 * and writes the SVG. The listing lines go into the SVG options so each face can be linked to its
 * listing line. Every option is taken before UsageError, which then sees only the model path.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "cli/model_drawing.hpp"
#include "view/svg_writer.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli view MODEL [-o OUT.svg] [--var NAME=VALUE ...]\n"
    "                            [--from front|side|top|iso] [--flat]\n"
    "                            [--vertices-per-line]\n"
    "\n"
    "Follows MODEL's drawing code as the simulator draws it and writes an SVG\n"
    "drawing of it: the front, side (port) and top views and an isometric one\n"
    "on one sheet, or the one view --from names, with the parts (by their\n"
    "labels, as the structure table of a listing names them) as a legend.\n"
    "Hovering over a face shows its part's label and the line of the listing\n"
    "('quorvel-cli disasm MODEL') that holds the instruction that drew it.\n"
    "A sheet holds at most 4 MB of drawing: a view with more keeps its largest\n"
    "faces and longest lines, and the sheet says what it left out.\n"
    "Without -o the drawing goes beside the model as its name plus \".svg\".\n"
    "\n"
    "The variables stand as on a parked aircraft (gear down, flaps up,\n"
    "controls centred, engines at idle, lights off, day); each --var sets one,\n"
    "by name (#wheels) or number (6e), to a value from -32768 to 65535.\n"
    "\n"
    "  -o OUT.svg          the drawing's path\n"
    "  --var NAME=VALUE    a variable's value, e.g. --var #wheels=0 (gear up)\n"
    "  --from VIEW         only the front, side, top or iso view\n"
    "  --flat              faces in their own colours, not shaded\n"
    "  --vertices-per-line the line numbers of a listing written with that option\n"
    "\n"
    "'quorvel-cli view MODEL --help' also lists the variables MODEL reads.\n"
    "\n"
    "exit status: 0 drawing written, 2 error (unreadable model, bad usage,\n"
    "unwritable output)\n";

}  // namespace

int RunView(const Args& argsIn) {
    // Copied because the Take functions remove what they take, and argsIn is const.
    Args args = argsIn;
    if (WantsHelp(args)) {
        std::fputs(kHelp, stdout);
        // With help asked for, every argument not starting with '-' is treated as a model, and its
        // variables are added after the help. One that does not open adds nothing.
        for (const auto& a : args)
            if (!a.empty() && a[0] != '-') std::fputs(DescribeModelVariables(a).c_str(), stdout);
        return kExitOk;
    }
    bool missing = false;
    auto out = TakeOption(args, "-o", &missing);
    if (missing) {
        PrintError("option '-o' needs a file name");
        return kExitError;
    }
    SvgOptions options;
    // missing is still false here, because a missing -o value has already returned.
    auto from = TakeOption(args, "--from", &missing);
    // An unknown view name is rejected in the same way as a missing one.
    if (missing || (from && !ParseViewSide(*from))) {
        PrintError("option '--from' needs front, side, top or iso");
        return kExitError;
    }
    if (from) options.only = ParseViewSide(*from);
    if (TakeFlag(args, "--flat")) options.shading = Shading::Flat;
    const bool onePerLine = TakeFlag(args, "--vertices-per-line");
    // Starts from the parked-aircraft state; each --var then sets one variable over it.
    VariableState state = StandingVariableState();
    if (!TakeVariableSettings(args, state)) return kExitError;
    if (auto status = UsageError(args, 1, kHelp)) return *status;

    const std::string& modelPath = args[0];
    auto model = OpenModelForDrawing(modelPath);
    if (!model) return kExitError;
    // The title is the session's model name plus ".mdl", whatever the file's actual name.
    options.title = model->session.modelName + ".mdl";
    options.listing = ListingLinesFor(*model, onePerLine);
    std::string path = OutputPath(out, *model, modelPath, ".svg");
    // WriteDrawingFile refuses a path that is the model itself and prints its own errors.
    if (!WriteDrawingFile(path, DrawingToSvg(DrawModel(*model, state), options), modelPath)) return kExitError;
    // The written path is printed only on success.
    std::printf("%s\n", path.c_str());
    return kExitOk;
}

}  // namespace quorvel::cli
