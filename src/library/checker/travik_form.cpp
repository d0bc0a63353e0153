/*
 * Drives the checker's window. FormShow resets every control and field, then Check opens the model
 * through a FileSource, walks it and sends each walk line into the LogWindow. Check then writes
 * the log file and enables the repairs the walk offered. A repair handler passes the path, the
 * walked file's identity and the walk to RepairLengthField. FinishRepair then reports the result
 * and sets modalResult, which closes the form. Once Closed() is true, every handler does nothing.
 */
#include "library/checker/travik_form.hpp"

#include <new>
#include <utility>

#include "common/byte_source.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"
#include "library/checker/travik_repair.hpp"
#include "model/model_file_limits.hpp"

namespace quorvel::travik {

namespace {

// The size given to FileSource's constructor: 1 << 20, that is 1048576.
constexpr std::size_t kModelWindow = 1 << 20;
constexpr std::string_view kNoMemoryText = "Not enough memory to check the .mdl File";

// Keeps at least one character, so "/" stays "/"; "/tmp/quorvel-1000/" becomes "/tmp/quorvel-1000"
// for the message.
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

// The last line also gets CR LF; an empty list gives an empty string.
std::string LogText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string LogText(const WalkResult& walk) { return LogText(walk.lines); }

TTravikForm::TTravikForm(std::string path, UiPort& ui, std::string logFolder)
    : path_(std::move(path)), ui_(ui), logFolder_(std::move(logFolder)) {}

// Everything is reset so that a second show starts clean. Both repairs stay disabled and exit
// stays Abort until Check decides otherwise.
void TTravikForm::FormShow() {
    Edit1.text = path_;
    CorrBtn.enabled = false;
    TermEarlier.enabled = false;
    btnExit.kind = ExitButtonKind::Abort;
    RichEdit1.text.clear();
    walk_ = WalkResult{};
    window_ = LogWindow{};
    checkedFile_.reset();
    logWritten_ = false;
    try {
        Check();
    } catch (const std::bad_alloc&) {
        outcome_ = CheckOutcome::NoMemory;
        CorrBtn.enabled = TermEarlier.enabled = false;
        walk_ = WalkResult{};
        window_ = LogWindow{};
        // A log of an earlier check must not stand for this one.
        window_.Add(std::string(kNoMemoryText) + " " + path_);
        // The window now holds only the no-memory line, so the file written holds only that line.
        WriteLog();
        ui_.ShowFileMessage(MessageKind::Error, std::string(kNoMemoryText), path_, "");
    }
}

void TTravikForm::WriteLog() {
    std::string reason;
    // When the folder cannot be made, nothing is written and logWritten_ stays false.
    if (!MakePrivateFolder(logFolder_, &reason)) {
        std::string folder = WithoutTrailingSeparator(logFolder_);
        ui_.ShowFileMessage(MessageKind::Warning, "Cannot create " + folder, folder, reason);
        return;
    }
    // Every check writes its log anew, a failed one too; the log holds what
    // the window holds, so its size is bounded whatever the model.
    std::string text = LogText(window_.Lines());
    if (!WriteFileAtomically(LogPath(), text, &reason, Durability::Scratch)) {
        ui_.ShowFileMessage(MessageKind::Warning, "Cannot create " + LogPath(), LogPath(), reason);
        return;
    }
    logWritten_ = true;
}

void TTravikForm::Check() {
    LogSink line = [&](std::string text) { window_.Add(text); };
    // Logs the line, writes the log, records Unreadable and shows the error; it returns void, so
    // `return unreadable(...)` ends Check.
    auto unreadable = [&](const std::string& text, const std::string& reason) {
        line(FileMessageLine(text, path_, reason));
        WriteLog();
        outcome_ = CheckOutcome::Unreadable;
        ui_.ShowFileMessage(MessageKind::Error, text, path_, reason);
    };

    FileSource model(kModelWindow);
    std::string reason;
    if (!model.Open(path_, &reason)) return unreadable("Error Opening .MDL File", reason);
    // Recorded before the size check and later passed to RepairLengthField with the walk.
    checkedFile_ = model.Identity();
    if (model.Size() > kMaxModelFileSize)
        return unreadable(std::string(kModelFileTooLarge), ModelFileTooLargeReason(model.Size()));
    walk_ = WalkModel(model, line);
    // Failed() is checked after the walk, because a read can fail partway through it.
    if (model.Failed()) {
        // A walk over a file cut short offers no repair.
        walk_.correctLengthOffered = walk_.firstTerminatorOffered = false;
        return unreadable("Error Opening .MDL File", model.FailureReason());
    }
    model.Close();
    WriteLog();
    outcome_ = CheckOutcome::Checked;
    CorrBtn.enabled = walk_.correctLengthOffered;
    TermEarlier.enabled = walk_.firstTerminatorOffered;
    // With no repair offered, exit becomes OK and a click closes with Ok, so CheckModel returns
    // true. Otherwise exit closes with Abort.
    if (!CorrBtn.enabled && !TermEarlier.enabled) btnExit.kind = ExitButtonKind::Ok;
    // Only this path fills RichEdit1; an unreadable model leaves it empty.
    RichEdit1.text = LogText(LogLines());
}

void TTravikForm::CorrBtnClick() {
    // Ignores a click on a disabled button or one that arrives after closing.
    if (!CorrBtn.enabled || Closed()) return;
    std::string reason;
    // The path is read from Edit1, not from path_.
    bool ok = RepairLengthField(Edit1.text, checkedFile_, walk_, LengthRepair::ToEndWord, &reason);
    RichEdit1.text.clear();
    CorrBtn.enabled = false;
    FinishRepair(ok, reason);
}

void TTravikForm::TermEarlierClick() {
    if (!TermEarlier.enabled || Closed()) return;
    std::string reason;
    bool ok = RepairLengthField(Edit1.text, checkedFile_, walk_, LengthRepair::ToFirstTerminator, &reason);
    RichEdit1.text.clear();
    TermEarlier.enabled = false;
    FinishRepair(ok, reason);
}

void TTravikForm::FinishRepair(bool ok, const std::string& reason) {
    // The log is cleared and the button disabled on screen before the
    // message that ends the repair.
    if (repaint) repaint();
    // A failed repair closes with Abort and a successful one with Ok, either way ending the modal
    // loop.
    if (!ok) {
        ui_.ShowFileMessage(MessageKind::Error, "Error changing Length Data. Click button to exit", Edit1.text,
                            reason);
        modalResult = ModalResult::Abort;
        return;
    }
    ui_.ShowMessage(MessageKind::Information, "Length Data Successfully Changed. Click button to continue",
                    MessageButtons::Ok);
    modalResult = ModalResult::Ok;
}

void TTravikForm::btnExitClick() {
    if (Closed()) return;
    modalResult = btnExit.kind == ExitButtonKind::Ok ? ModalResult::Ok : ModalResult::Abort;
}

// Keeps a result a handler already set; only an open form becomes Cancel.
void TTravikForm::CloseOtherwise() {
    if (!Closed()) modalResult = ModalResult::Cancel;
}

}  // namespace quorvel::travik
