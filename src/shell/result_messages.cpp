/*
 * Presents a stopped output command and a model open's result through the UI port. ShowOpenResult
 * chooses its messages by status. The two statuses a checker may repair tell the user so, run the
 * checker when one is given, and add a follow-up message after a repair.
 */
#include "shell/result_messages.hpp"

#include "input/code_scan.hpp"
#include "input/identify.hpp"

namespace quorvel {

bool ShowStopped(UiPort& ui, const OutputOutcome& outcome) {
    if (!outcome.Stopped()) return false;
    ui.ShowFileMessage(MessageKind::Error, outcome.message, outcome.path, outcome.reason);
    return true;
}

void ShowOpenResult(UiPort& ui, const OpenResult& result, const CheckerCall& runChecker) {
    // An empty CheckerCall counts as no repair, so the follow-up message is skipped.
    auto repaired = [&] { return runChecker && runChecker(result.path); };
    switch (result.status) {
        case OpenResult::Status::Opened:
        // Reported means the message was already shown during the open, so nothing more is added.
        case OpenResult::Status::Reported: return;
        case OpenResult::Status::FileError:
        case OpenResult::Status::NotRecognised:
            ui.ShowFileMessage(MessageKind::Error, result.text, result.path, result.reason);
            return;
        case OpenResult::Status::BadBlockEnd:
            ui.ShowMessage(MessageKind::Information, std::string(kInvalidEofRunChecker), MessageButtons::Ok);
            // The checker runs only after the user has dismissed the notice.
            if (repaired())
                ui.ShowMessage(MessageKind::Information, std::string(kRestartAfterRepair), MessageButtons::Ok);
            // The model stays unopened, repaired or not.
            ui.ShowFileMessage(MessageKind::Error, result.text, result.path, result.reason);
            return;
        case OpenResult::Status::Error: ui.ShowMessage(MessageKind::Error, result.text, MessageButtons::Ok); return;
        // An early end is shown only as information, and after a repair the user is told to reopen
        // the model.
        case OpenResult::Status::EarlyEnd:
            ui.ShowMessage(MessageKind::Information, result.text, MessageButtons::Ok);
            if (repaired())
                ui.ShowMessage(MessageKind::Information, std::string(kReopenAfterRepair), MessageButtons::Ok);
            return;
    }
}

}  // namespace quorvel
