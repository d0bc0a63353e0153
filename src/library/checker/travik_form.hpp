// The logic of the checker's window, the "File Checker", without a toolkit:
// its controls as plain fields, its handlers as member functions. A
// presenter (travik_presenter.hpp) shows it and routes the user's clicks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform_files.hpp"
#include "common/ui_port.hpp"
#include "library/checker/travik_log.hpp"
#include "library/checker/travik_walk.hpp"

namespace quorvel::travik {

enum class ExitButtonKind { Abort, Ok };
enum class ModalResult { None, Ok, Abort, Cancel };

struct EditControl {
    std::string text;
};

struct ButtonControl {
    std::string caption;
    bool enabled = false;
};

struct ExitButtonControl {
    ExitButtonKind kind = ExitButtonKind::Abort;
};

// How the check that runs when the window is shown went. Whether its log
// could be written is told apart (LogWritten): the verdict and the repairs
// never depend on it.
enum class CheckOutcome {
    NotRun,
    Checked,     // the model was walked and the log loaded
    Unreadable,  // the model exists but could not be read (or is too large for a model)
    NoMemory,    // the check ran out of memory
};

inline constexpr std::string_view kTravikCaption = "Microsoft Flight Simulator Model (.mdl) File Checker v1.07";
inline constexpr std::string_view kTravikLogName = "Travik.log";
inline constexpr int kTravikWidth = 489;
inline constexpr int kTravikHeight = 296;

class TTravikForm {
public:
    // logFolder ends in the path separator; the log is logFolder +
    // "Travik.log". The folder is made the user's own (MakePrivateFolder);
    // one that is not is refused, and the check goes on without a log.
    TTravikForm(std::string path, UiPort& ui, std::string logFolder);

    std::string Caption{kTravikCaption};
    EditControl Edit1;       // the model path; the repairs read it from here
    EditControl RichEdit1;   // the log as LogLines() gives it, each line ending in CR LF
    ButtonControl CorrBtn{"Correct File Length Data"};
    ButtonControl TermEarlier{"Reset Length to First Terminator"};
    ExitButtonControl btnExit;
    ModalResult modalResult = ModalResult::None;
    // Set by a window that shows the form: shows the fields at once, in the
    // middle of a handler (a repair's cleared log before its message).
    std::function<void()> repaint;

    // The check, run when the window is shown.
    void FormShow();
    void CorrBtnClick();
    void TermEarlierClick();
    void btnExitClick();
    // The window was closed some other way (its frame, Escape).
    void CloseOtherwise();

    bool Closed() const { return modalResult != ModalResult::None; }
    CheckOutcome Outcome() const { return outcome_; }
    bool LogWritten() const { return logWritten_; }
    const WalkResult& Walk() const { return walk_; }
    std::string LogPath() const { return logFolder_ + std::string(kTravikLogName); }
    // The log as the window shows it and its file holds it: all of it, or
    // of a long log its first and last lines.
    std::vector<std::string> LogLines() const { return window_.Lines(); }

private:
    void Check();
    // Writes the log's file anew; a log that cannot be written is a
    // warning, and the check goes on without it.
    void WriteLog();
    void FinishRepair(bool ok, const std::string& reason);

    std::string path_;
    UiPort& ui_;
    std::string logFolder_;
    CheckOutcome outcome_ = CheckOutcome::NotRun;
    bool logWritten_ = false;
    WalkResult walk_;
    std::optional<FileIdentity> checkedFile_;  // the file walked
    LogWindow window_;
};

// Lines as the log file holds them: each ends in CR LF.
std::string LogText(const std::vector<std::string>& lines);
std::string LogText(const WalkResult& walk);

}  // namespace quorvel::travik
