#include "library/checker/travik_form.hpp"

#include <new>
#include <utility>

#include "common/byte_source.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/checker/travik_repair.hpp"
#include "model/model_file_limits.hpp"

namespace quorvel::travik {

namespace {

constexpr std::size_t kModelWindow = 1 << 20;
constexpr std::string_view kNoMemoryText = "Not enough memory to check the .mdl File";

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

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

void TTravikForm::FormShow() {
    Edit1.text = path_;
    CorrBtn.enabled = false;
    TermEarlier.enabled = false;
    btnExit.kind = ExitButtonKind::Abort;
    RichEdit1.text.clear();
    walk_ = WalkResult{};
    window_ = LogWindow{};
    try {
        Check();
    } catch (const std::bad_alloc&) {
        outcome_ = CheckOutcome::NoMemory;
        CorrBtn.enabled = TermEarlier.enabled = false;
        walk_ = WalkResult{};
        window_ = LogWindow{};
        // A log of an earlier check must not stand for this one.
        std::string text = std::string(kNoMemoryText) + " " + path_ + "\r\n";
        WriteFileAtomically(LogPath(), text.data(), text.size(), nullptr, Durability::Scratch);
        ui_.ShowFileMessage(MessageKind::Error, std::string(kNoMemoryText), path_, "");
    }
}

void TTravikForm::Check() {
    if (!CreateDirectoryIfMissing(logFolder_)) {
        outcome_ = CheckOutcome::NoLogFolder;
        ui_.ShowMessage(MessageKind::Error, "Cannot create " + WithoutTrailingSeparator(logFolder_),
                        MessageButtons::Ok);
        return;
    }
    // Every check writes its log anew, a failed one too, and streams it:
    // only the window's part of a long log is held.
    AtomicFileWriter log(LogPath(), Durability::Scratch);
    if (!log.Open()) {
        outcome_ = CheckOutcome::LogNotWritten;
        ui_.ShowFileMessage(MessageKind::Error, "Cannot create " + LogPath(), LogPath(), log.FailureReason());
        return;
    }
    std::string piece;
    LogSink line = [&](std::string text) {
        window_.Add(text);
        piece += text;
        piece += "\r\n";
        if (piece.size() >= 64 * 1024) {
            log.Write(piece);
            piece.clear();
        }
    };
    auto commitLog = [&] {
        log.Write(piece);
        piece.clear();
        if (log.Commit()) return true;
        outcome_ = CheckOutcome::LogNotWritten;
        ui_.ShowFileMessage(MessageKind::Error, "Cannot create " + LogPath(), LogPath(), log.FailureReason());
        return false;
    };
    auto unreadable = [&](const std::string& text, const std::string& reason) {
        line(FileMessageLine(text, path_, reason));
        if (!commitLog()) return;
        outcome_ = CheckOutcome::Unreadable;
        ui_.ShowFileMessage(MessageKind::Error, text, path_, reason);
    };

    FileSource model(kModelWindow);
    std::string reason;
    if (!model.Open(path_, &reason)) return unreadable("Error Opening .MDL File", reason);
    if (model.Size() > kMaxModelFileSize)
        return unreadable(std::string(kModelFileTooLarge), ModelFileTooLargeReason(model.Size()));
    walk_ = WalkModel(model, line);
    if (model.Failed()) {
        // A walk over a file cut short offers no repair.
        walk_.correctLengthOffered = walk_.firstTerminatorOffered = false;
        return unreadable("Error Opening .MDL File", model.FailureReason());
    }
    model.Close();
    if (!commitLog()) return;
    outcome_ = CheckOutcome::Checked;
    CorrBtn.enabled = walk_.correctLengthOffered;
    TermEarlier.enabled = walk_.firstTerminatorOffered;
    if (!CorrBtn.enabled && !TermEarlier.enabled) btnExit.kind = ExitButtonKind::Ok;
    RichEdit1.text = LogText(LogLines());
}

void TTravikForm::CorrBtnClick() {
    if (!CorrBtn.enabled || Closed()) return;
    bool ok = CorrectLengthField(Edit1.text, walk_.layout.lengthFieldOffset, walk_.shortfall);
    RichEdit1.text.clear();
    CorrBtn.enabled = false;
    FinishRepair(ok);
}

void TTravikForm::TermEarlierClick() {
    if (!TermEarlier.enabled || Closed()) return;
    bool ok = SetLengthField(Edit1.text, walk_.layout.lengthFieldOffset, walk_.firstTerminatorLength);
    RichEdit1.text.clear();
    TermEarlier.enabled = false;
    FinishRepair(ok);
}

void TTravikForm::FinishRepair(bool ok) {
    // The log is cleared and the button disabled on screen before the
    // message that ends the repair.
    if (repaint) repaint();
    if (!ok) {
        ui_.ShowMessage(MessageKind::Error, "Error changing Length Data. Click button to exit", MessageButtons::Ok);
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

void TTravikForm::CloseOtherwise() {
    if (!Closed()) modalResult = ModalResult::Cancel;
}

}  // namespace quorvel::travik
