/*
 * Implements the `disasm` subcommand: opens the model once through OpenModelForCommand and chooses
 * the listing mode and path. It refuses to overwrite an existing listing unless forced, then
 * writes the SCASM listing from the bytes the open's scan saw. The listing request starts from the
 * session and then gets the units and vertex layout from the flags. On success the listing's path
 * is printed to standard output.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "input/identify.hpp"
#include "input/open_model.hpp"
#include "listing/listing_request.hpp"
#include "listing/source_listing.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli disasm MODEL [-o OUT] [--master | --macro] [--metres]\n"
    "                              [--vertices-per-line] [--force]\n"
    "\n"
    "Opens MODEL, scans its code and writes the SCASM source listing. Without\n"
    "-o the listing goes beside the model as its name plus \".scx\" (\".scz\"\n"
    "for --master and --macro). An existing listing is kept unless --force.\n"
    "\n"
    "  -o OUT                the listing's path\n"
    "  --master              multi-resolution master listing\n"
    "  --macro               multi-resolution macro listing (main code only)\n"
    "  --metres              structure table in metres (default: feet)\n"
    "  --vertices-per-line   textured polygons with one vertex per line\n"
    "  --force               overwrite an existing listing\n"
    "\n"
    "A listing that will not assemble back to the model's code unchanged is\n"
    "written with a warning that names the first place where it differs.\n"
    "\n"
    "exit status: 0 listing written, 2 error (unreadable or unlistable model,\n"
    "existing listing kept, bad usage)\n";

int DisasmCommand(Args& args) {
    bool missing = false;
    // A "-o" given last, or just before "--", has no file name and stops the command.
    auto out = TakeOption(args, "-o", &missing);
    if (missing) {
        PrintError("option '-o' needs a file name");
        return kExitError;
    }
    bool master = TakeFlag(args, "--master");
    bool macro = TakeFlag(args, "--macro");
    bool metres = TakeFlag(args, "--metres");
    bool onePerLine = TakeFlag(args, "--vertices-per-line");
    bool force = TakeFlag(args, "--force");
    // --master together with --macro is a misuse that prints the help.
    if (auto status = UsageError(args, 1, kHelp, master && macro)) return *status;
    const std::string& modelPath = args[0];

    ConsoleUi ui;
    ModelSession session;
    // Read once: the listing is made from the bytes the scan saw.
    auto model = OpenModelForCommand(session, modelPath, ui);
    if (!model) return kExitError;

    // --master is tested first, but both flags together were already refused above.
    ListingMode mode = master ? ListingMode::MultiResMaster : macro ? ListingMode::MultiResMacro : ListingMode::Standard;
    std::string sourcePath;
    if (out) {
        sourcePath = *out;
    } else {
        // For example, a model in folder "models" gives "models", a separator, the session's model
        // name and ".scx". The separator is added only when the folder does not already end in
        // one. A model path with no folder gives just the name, in the current folder.
        std::string folder = FolderOf(modelPath);
        if (!folder.empty() && !IsPathSeparator(folder.back())) folder += PathSeparator();
        sourcePath = folder + session.modelName + (mode == ListingMode::Standard ? ".scx" : ".scz");
    }

    ListingRequest request = MakeListingRequest(session, sourcePath, mode);
    request.units = metres ? LengthUnits::Metres : LengthUnits::Feet;
    request.verticesOnePerLine = onePerLine;

    // An existing listing is replaced only with --force (the listing of the
    // model over the model itself is refused by the writer in any case).
    if (!force && FileExists(sourcePath) && !SameFile(sourcePath, modelPath)) {
        PrintError("The Output file you selected already exists: " + sourcePath +
                   " was kept (use --force to overwrite it)");
        return kExitError;
    }
    // The writer's information messages are silenced; its errors and warnings still print.
    ui.quiet = true;
    ListingStatus status = WriteSourceListing(session, request, *model, ui);
    // Any outcome but Written ends with kExitError.
    if (status.outcome != ListingStatus::Outcome::Written) return kExitError;
    // Written, but the code it assembles to will differ from the model's.
    if (!status.warning.empty()) ui.ShowMessage(MessageKind::Warning, status.warning, MessageButtons::Ok);
    // Even a listing written with a warning ends with its path printed and kExitOk.
    std::printf("%s\n", sourcePath.c_str());
    return kExitOk;
}

}  // namespace

int RunDisasm(const Args& args) { return RunWithHelp(args, kHelp, DisasmCommand); }

}  // namespace quorvel::cli
