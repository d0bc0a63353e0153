#include "library/checker/travik_form.hpp"

#include <utility>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/checker/travik_repair.hpp"

namespace quorvel::travik {

namespace {

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
    return folder;
}

}  // namespace

std::string LogText(const WalkResult& walk) {
    std::string text;
    for (const auto& line : walk.lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

TTravikForm::TTravikForm(std::string path, UiPort& ui, std::string logFolder)
    : path_(std::move(path)), ui_(ui), logFolder_(std::move(logFolder)) {}

void TTravikForm::FormShow() {
    Edit1.text = path_;
    CorrBtn.enabled = false;
    TermEarlier.enabled = false;
    btnExit.kind = ExitButtonKind::Abort;
    RichEdit1.text.clear();
    walk_ = WalkResult{};

    auto bytes = ReadWholeFile(path_);
    if (!bytes) {
        outcome_ = CheckOutcome::Unreadable;
        ui_.ShowMessage(MessageKind::Error, "Error Opening .MDL File", MessageButtons::Ok);
        return;
    }
    if (!CreateDirectoryIfMissing(logFolder_)) {
        outcome_ = CheckOutcome::NoLogFolder;
        ui_.ShowMessage(MessageKind::Error, "Cannot create " + WithoutTrailingSeparator(logFolder_),
                        MessageButtons::Ok);
        return;
    }
    walk_ = WalkModel(*bytes);
    std::string text = LogText(walk_);
    if (!WriteFileAtomically(LogPath(), text)) {
        outcome_ = CheckOutcome::LogNotWritten;
        ui_.ShowMessage(MessageKind::Error, "Cannot create " + LogPath(), MessageButtons::Ok);
        return;
    }
    outcome_ = CheckOutcome::Checked;
    CorrBtn.enabled = walk_.correctLengthOffered;
    TermEarlier.enabled = walk_.firstTerminatorOffered;
    if (!CorrBtn.enabled && !TermEarlier.enabled) btnExit.kind = ExitButtonKind::Ok;
    RichEdit1.text = std::move(text);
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
