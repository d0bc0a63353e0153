/*
 * Implements the update subcommand. It opens the model into a session, then has UpdateModelInPlace
 * put the BGL file's code into it, with the backup choice given as one scripted answer to the
 * console UI. The model must open first, so a model that fails to open is never updated. The
 * outcome's status maps to exit 0, 1 or 2.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "output/output_texts.hpp"
#include "output/update_in_place.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli update MODEL BGL [--backup | --no-backup]\n"
    "\n"
    "Puts the code of the assembled file BGL (4-byte length, code, end word)\n"
    "into MODEL in place: the code over the old block, the length field, and\n"
    "zeros to the end of the layout's room. Layouts 2, 3, 6, 7, 9 and 11 can\n"
    "be updated; the code must fit the layout's maximum data length. A layout\n"
    "11 model whose new code is longer than the old gets its code chunk\n"
    "resized and the chunks after it moved.\n"
    "\n"
    "  --backup      keep the model as it was in MODEL's name with .bak (default)\n"
    "  --no-backup   no backup copy\n"
    "\n"
    "A model that does not open (as 'disasm' opens it) is not updated. The\n"
    "model is replaced only by a complete new file; a link to it stays a link,\n"
    "and a second update of the same model waits for the first.\n"
    "exit status: 0 updated, 1 refused (code too big, layout never updated), 2 error\n";

int UpdateCommand(Args& args) {
    bool backup = TakeFlag(args, "--backup");
    bool noBackup = TakeFlag(args, "--no-backup");
    // Giving both flags is a usage error. Giving neither means a backup, since the answer below is
    // Yes unless --no-backup was given.
    if (auto status = UsageError(args, 2, kHelp, backup && noBackup)) return *status;
    ModelSession session;
    ConsoleUi ui;
    // Quiet before the model is opened, so the open itself runs quiet as well.
    ui.quiet = true;
    // A model that does not open is not updated; the update itself looks at
    // the model again once it holds the lock.
    if (!OpenModelForCommand(session, args[0], ui)) return kExitError;
    // The one answer is No only for --no-backup.
    ui.answers = {noBackup ? MessageAnswer::No : MessageAnswer::Yes};
    OutputOutcome outcome = UpdateModelInPlace(session, args[1], ui);
    ShowStopped(ui, outcome);
    switch (outcome.status) {
        case OutputStatus::Done: std::printf("%s\n", outcome.statusText.c_str()); return kExitOk;
        // Refused and Cancelled give exit 1; Failed breaks out to exit 2.
        case OutputStatus::Refused:
        case OutputStatus::Cancelled: return kExitProblem;
        case OutputStatus::Failed: break;
    }
    return kExitError;
}

}  // namespace

int RunUpdate(const Args& args) { return RunWithHelp(args, kHelp, UpdateCommand); }

}  // namespace quorvel::cli
