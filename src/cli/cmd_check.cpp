/*
 * Implements the `check` subcommand by driving the model checker's form from the console. A
 * presenter takes the window's place: it prints the log and, when asked, presses one of the two
 * repair buttons if the walk enabled it. CheckCommand parses its flags itself and builds the form
 * over the model path and the temporary folder. It then shows the form through the presenter. The
 * presenter's repaired flag, the form's outcome and its walk result pick the exit status.
 */
#include <cstdio>
#include <string>

#include "cli/cli_support.hpp"
#include "cli/commands.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/checker/travik.hpp"

namespace quorvel::cli {

namespace {

constexpr const char* kHelp =
    "usage: quorvel-cli check MODEL [--fix-length | --fix-to-first-terminator]\n"
    "\n"
    "Walks MODEL's code as the model checker does and prints the checker's\n"
    "log (all of it is written to Travik.log in the temporary folder; of a\n"
    "very long log only the first and last lines are printed). When the walk\n"
    "finds where the code really ends, a repair can rewrite the model's\n"
    "4-byte length field; nothing else in the file changes.\n"
    "\n"
    "  --fix-length                the length up to the end word the walk\n"
    "                              found (\"Correct File Length Data\")\n"
    "  --fix-to-first-terminator   the length up to the first invalid\n"
    "                              terminator (\"Reset Length to First Terminator\")\n"
    "\n"
    "exit status: 0 the model is sound or was repaired, 1 a problem was found\n"
    "and left, 2 error (missing or unreadable file, bad usage)\n";

enum class Repair { None, Length, FirstTerminator };

// Shows the checker's window on the console: prints the log, then presses
// the chosen repair button when the walk offers it, or the exit button.
class ConsolePresenter : public travik::TravikPresenter {
public:
    explicit ConsolePresenter(Repair repair) : repair_(repair) {}

    void ShowModal(travik::TTravikForm& form) override {
        // FormShow runs first. Any outcome but Checked is closed at once with the exit button, and
        // nothing is printed.
        form.FormShow();
        if (form.Outcome() != travik::CheckOutcome::Checked) {
            form.btnExitClick();
            return;
        }
        // The window's part of the log; a long log is whole only in its file.
        for (const auto& line : form.LogLines()) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        // A repair is pressed only when the walk enabled its button. Otherwise, or when no repair
        // was asked, the exit button is pressed.
        if (repair_ == Repair::Length && form.CorrBtn.enabled) {
            form.CorrBtnClick();
            repaired = true;
        } else if (repair_ == Repair::FirstTerminator && form.TermEarlier.enabled) {
            form.TermEarlierClick();
            repaired = true;
        } else {
            form.btnExitClick();
        }
    }

    // CheckCommand reads this after ShowModal; it becomes true once a repair button was pressed.
    bool repaired = false;

private:
    Repair repair_;
};

// A model is sound only when the walk ended at a correct terminator and offered no earlier one.
bool IsSound(const travik::WalkResult& walk) {
    return walk.end == travik::WalkEnd::TerminatedCorrectly && !walk.firstTerminatorOffered;
}

int CheckCommand(Args& args) {
    bool fixLength = TakeFlag(args, "--fix-length");
    bool fixToTerminator = TakeFlag(args, "--fix-to-first-terminator");
    // The checks run in this order: an unknown option, then both repairs together, then the
    // operand count. Each failure gives kExitError.
    if (auto bad = UnknownOption(args)) {
        PrintError("unknown option '" + *bad + "'");
        return kExitError;
    }
    if (fixLength && fixToTerminator) {
        PrintError("--fix-length and --fix-to-first-terminator cannot be used together");
        return kExitError;
    }
    if (args.size() != 1) {
        std::fputs(kHelp, stderr);
        return kExitError;
    }
    const std::string& path = args[0];
    if (!FileExists(path)) {
        std::string reason;
        FileSizeOf(path, &reason);
        PrintFileError("Error Opening .MDL File", path, reason);
        return kExitError;
    }

    Repair repair = fixLength ? Repair::Length : fixToTerminator ? Repair::FirstTerminator : Repair::None;
    ConsoleUi ui;
    ConsolePresenter presenter(repair);
    travik::TTravikForm form(path, ui, TemporaryFolder());
    presenter.ShowModal(form);
    // Anything but a Checked outcome is an error, whatever repair was asked.
    if (form.Outcome() != travik::CheckOutcome::Checked) return kExitError;

    const travik::WalkResult& walk = form.Walk();
    // After a pressed repair only the form's modal result counts: Ok gives kExitOk, anything else
    // kExitError, and soundness is not looked at.
    if (presenter.repaired) return form.modalResult == travik::ModalResult::Ok ? kExitOk : kExitError;
    if (IsSound(walk)) return kExitOk;
    // An unsound model with a repair asked means that button was not enabled, and this is said.
    // Without a repair, only a missing start marker gets a message of its own. Both cases end with
    // kExitProblem.
    if (repair != Repair::None) {
        PrintError(repair == Repair::Length ? "the check offers no \"Correct File Length Data\" repair"
                                            : "the check offers no \"Reset Length to First Terminator\" repair");
    } else if (!walk.layout.markerFound) {
        PrintError("no BGL start marker found: the model was not checked");
    }
    return kExitProblem;
}

}  // namespace

int RunCheck(const Args& args) { return RunWithHelp(args, kHelp, CheckCommand); }

}  // namespace quorvel::cli
