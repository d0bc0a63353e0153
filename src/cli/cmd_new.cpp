/*
 * Implements the new subcommand. The new model's layout comes from --layout or, when that is
 * absent, from the code length of the BGL file. The optional --from model is opened into the
 * session, and the request then goes to WriteNewModelTo. The console UI is made quiet and given
 * one scripted answer, so --backup decides the question about an existing OUT.mdl without a
 * prompt. The outcome's status maps to exit 0, 1 or 2.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/platform.hpp"
#include "output/bgl_code_file.hpp"
#include "output/new_model.hpp"
#include "output/output_texts.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli new BGL OUT.mdl [--layout 2|3|6|7] [--from MODEL] [--backup]\n"
    "\n"
    "Builds a new model OUT.mdl around the code of the assembled file BGL from\n"
    "the prototype of the layout (mdl610a.mod, mdl612a.mod, mdl712a.mod,\n"
    "mdl713a.mod beside the program): the prototype's header, the code, zeros\n"
    "to the end of the layout's room, the prototype's trailer.\n"
    "\n"
    "  --layout N    2 aafConv98 (71,680 bytes), 3 Aircraft Animator v1.1 and\n"
    "                6 FSDS short (136,192 bytes), 7 FSDS long (1,053,696 bytes);\n"
    "                default by code length: up to 65,524 bytes 2, up to 131,055\n"
    "                bytes 3, else 7\n"
    "  --from MODEL  the model the code came from; an FSDS model (layout 6 or 7)\n"
    "                passes its bytes 1024 to 1535 on to the new model\n"
    "  --backup      an existing OUT.mdl is kept as .bak first (default: it is\n"
    "                replaced)\n"
    "\n"
    "OUT.mdl may be neither BGL nor the FSDS model given with --from.\n"
    "\n"
    "exit status: 0 written, 1 refused (code too big, backup name taken), 2 error\n";

int NewCommand(Args& args) {
    bool missing = false;
    auto layoutText = TakeOption(args, "--layout", &missing);
    bool missingFrom = false;
    auto from = TakeOption(args, "--from", &missingFrom);
    bool backup = TakeFlag(args, "--backup");
    // A --layout or --from given without a value is passed to UsageError as the extra failure
    // flag.
    if (auto status = UsageError(args, 2, kHelp, missing || missingFrom)) return *status;
    const std::string& bglPath = args[0];
    const std::string& outPath = args[1];

    NewModelRequest request;
    request.bglPath = bglPath;
    request.prototypeFolder = ProgramFolder();
    if (layoutText) {
        // Only these four strings get past this check, so std::stoi below cannot throw and the
        // cast yields 2, 3, 6 or 7.
        if (*layoutText != "2" && *layoutText != "3" && *layoutText != "6" && *layoutText != "7") {
            PrintError("--layout must be 2, 3, 6 or 7");
            return kExitError;
        }
        request.newMdlFormat = static_cast<MdlFormat>(std::stoi(*layoutText));
    } else {
        // Without --layout, the BGL file is read here only for its code size. A read failure stops
        // with exit 2 before any model is opened. The thresholds in kHelp would give layout 3 for
        // 70,000 bytes of code.
        BglCode bgl = ReadBglCode(bglPath);
        if (bgl.error != BglReadError::None) {
            PrintFileError(BglErrorText(bgl.error), bglPath, bgl.reason);
            return kExitError;
        }
        request.newMdlFormat = PresetNewLayout(static_cast<std::int64_t>(bgl.code.size()));
    }

    ModelSession session;
    ConsoleUi ui;
    // An open failure of the --from model ends with exit 2.
    if (from && !OpenModelForCommand(session, *from, ui)) return kExitError;
    // Set only after the --from model is opened, so opening still reports to the console in the
    // usual way.
    ui.quiet = true;
    // The single scripted answer: Yes keeps an existing OUT.mdl as .bak, and No lets it be
    // replaced.
    ui.answers = {backup ? MessageAnswer::Yes : MessageAnswer::No};
    OutputOutcome outcome = WriteNewModelTo(session, request, outPath, ui);
    ShowStopped(ui, outcome);
    switch (outcome.status) {
        case OutputStatus::Done:
            std::printf("%s: %s (layout %d)\n", outcome.statusText.c_str(), outcome.writtenPath.c_str(),
                        request.newMdlFormat);
            return kExitOk;
        // Refused and Cancelled both give exit 1; Failed breaks out to exit 2.
        case OutputStatus::Refused:
        case OutputStatus::Cancelled: return kExitProblem;
        case OutputStatus::Failed: break;
    }
    return kExitError;
}

}  // namespace

int RunNew(const Args& args) { return RunWithHelp(args, kHelp, NewCommand); }

}  // namespace quorvel::cli
