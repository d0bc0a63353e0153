// The main window from opening a model to a chosen source listing: the
// open, the listing type, saving a listing or picking an earlier one, and
// the editor.
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/text_format.hpp"
#include "input/code_scan.hpp"
#include "input/identify.hpp"
#include "input/mdl_format.hpp"
#include "input/open_model.hpp"
#include "listing/source_listing.hpp"
#include "shell/Unit1.hpp"
#include "shell/result_messages.hpp"
#include "shell/user_numbers.hpp"

namespace quorvel {

namespace {

// The shell's UI for the open, with the night-texture search's folder
// question put to the texture-folder window.
class OpenFlowUi : public UiPort {
public:
    OpenFlowUi(ShellUi& ui, TSelDir& window, const TForm1& main) : ui_(ui), window_(window), main_(main) {}
    MessageAnswer ShowMessageBox(const MessageRequest& box) override { return ui_.ShowMessageBox(box); }
    std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override { return ui_.AskOpenFile(r); }
    std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override { return ui_.AskSaveFile(r); }
    std::optional<std::string> AskFolder(const FileDialogRequest& r) override {
        return AskTextureFolder(window_, ui_, r, main_.top, main_.left);
    }

private:
    ShellUi& ui_;
    TSelDir& window_;
    const TForm1& main_;
};

std::string Thousands(std::int64_t value) { return UserThousands(value); }

// A parameter with a blank in it reaches the program whole only in quotes.
std::string QuotedIfBlank(const std::string& parameter) {
    if (parameter.find(' ') == std::string::npos) return parameter;
    return "\"" + parameter + "\"";
}

}  // namespace

void TForm1::btnCancelClick() {
    listingWarning_.clear();
    EnterState(WorkflowState::NoModel);
    sBar[1].text = " ";
    Label8.caption.clear();
    Label20.caption.clear();
    Label21.caption.clear();
    Edit2.text.clear();
    Edit1.text.clear();
    SetAirPath({});
    Memo1.lines.clear();
    Memo2.lines.clear();
    Label4.visible = OutFName.visible = false;
    BglFName.text.clear();
    SetNewLength(0);
    WithdrawNewCodePreview();
}

void TForm1::SetNewLength(std::int64_t length) {
    newCodeLength_ = length;
    DataLength.caption = length == 0 ? std::string("0") : Thousands(length);
}

void TForm1::OpenMDL1Click() {
    sBar[0].text.clear();
    sBar[1].text.clear();
    modelFile_.clear();
    InFName.text.clear();
    Label8.caption.clear();
    Label14.caption.clear();
    Label27.caption.clear();
    opened_ = false;
    sourceName_.clear();
    btnCancelClick();
    ForgetShownModel();
    // The window shows the reset before any dialog or message of the open.
    ports_.ui.Repaint();

    FileDialogRequest dialog;
    dialog.title = kOpenModelTitle;
    dialog.filter = kModelDialogFilter;
    dialog.initialDir = session.modelDir;
    dialog.helpButton = true;
    auto chosen = ports_.ui.AskOpenFile(dialog);

    CheckerCall checker = [this](const std::string& path) { return ports_.tolvane.CheckMdl(TolvanePath(), path); };
    ModelRead read;
    bool identified = false;
    if (chosen && !chosen->empty()) {
        ModelSession fresh;
        fresh.modelDir = session.modelDir;
        session = std::move(fresh);
        modelBytes_.clear();
        // Read no further than the code block: a model is never held whole.
        read = IdentifyAndReadModel(session, *chosen);
        ShowOpenResult(ports_.ui, read.result, checker);
        identified = static_cast<bool>(read.result);
    }
    if (identified) {
        Label7.caption = Label16.caption = Thousands(session.bglLength);
    }

    Label11.visible = true;
    sBar[1].text = kParsingText;
    ports_.ui.Repaint();
    bool scanned = false;
    if (identified) {
        modelFile_ = *chosen;
        InFName.text = modelFile_;
        Label20.caption = *chosen;
        auto failure = ScanModelCode(session, read.bytes, ports_.ui);
        if (failure) ShowOpenResult(ports_.ui, ResultOfScan(*failure, session.modelPath), checker);
        scanned = !failure;
    }
    sBar[1].text = kSortingText;
    ports_.ui.Repaint();
    if (scanned) {
        OpenFlowUi openUi(ports_.ui, SelDir, *this);
        OpenResult prepared = PrepareScannedModel(session, openUi);
        ShowOpenResult(ports_.ui, prepared, checker);
        scanned = static_cast<bool>(prepared);
    }

    if (scanned) {
        opened_ = true;
        modelBytes_ = std::move(read.bytes);
        ShowModelTexts();
        sBar[0].text = session.modelName + ".mdl";
        lbTextF.visible = lbBmpTex.visible = true;
        rbFullClick();  // the source page opens on the standard listing
        Label11.visible = false;
        sbNext.visible = true;
        activeControl = "sbNext";
        btnPreview.visible = true;
        if (Preview.visible) Preview.ShowModel(session, modelBytes_);  // it follows the opened model
    } else {
        Label7.caption.clear();
        Label11.visible = false;
        // Without a model there is nothing to list, and nothing to see.
        EnterState(WorkflowState::NoModel);
        btnPreview.visible = false;
        Preview.FormClose();
    }
    sBar[1].text.clear();
    btnTravik.visible = true;
}

// Nothing of the model opened before stays on screen while the next one is
// opened, whatever becomes of that open.
void TForm1::ForgetShownModel() {
    Label7.caption.clear();
    Label16.caption.clear();
    Label13.caption.clear();
    Label13.colour = clWindowText;
    lbTextF.items.clear();
    lbBmpTex.items.clear();
    lbTextF.visible = lbBmpTex.visible = false;
    Commands.text.clear();
    Calls.value = 0;
}

void TForm1::ShowModelTexts() {
    Commands.text = std::to_string(session.CommandCount() - 1) + " Commands";
    Calls.value = session.callsBeforePrune;
    lbTextF.items = session.standardTextures;
    lbBmpTex.items = session.bitmapTextures;
    const LayoutInfo& layout = LayoutOf(session.mdlFormat);
    Label14.caption = Label27.caption = std::string(layout.displayText);
    Label13.caption = std::string(kMaximumLengthLead) + std::string(layout.maximumText);
    Label13.colour = layout.maximumInRed ? clRed : clWindowText;
}

void TForm1::rbFullClick() { ChooseListing(ListingMode::Standard); }
void TForm1::rbMultiClick() { ChooseListing(ListingMode::MultiResMaster); }
void TForm1::rbMacroClick() { ChooseListing(ListingMode::MultiResMacro); }

void TForm1::ChooseListing(ListingMode mode) {
    rbFull.checked = SaveSCX.checked = mode == ListingMode::Standard;
    rbMulti.checked = SaveMaster.checked = mode == ListingMode::MultiResMaster;
    rbMacro.checked = SaveMacro.checked = mode == ListingMode::MultiResMacro;
    sBar[1].text = mode == ListingMode::Standard         ? kStandardListingText
                   : mode == ListingMode::MultiResMaster ? kMasterListingText
                                                         : kMacroListingText;
    ResetForNewSource();
}

ListingMode TForm1::ChosenMode() const {
    if (rbMulti.checked) return ListingMode::MultiResMaster;
    if (rbMacro.checked) return ListingMode::MultiResMacro;
    return ListingMode::Standard;
}

void TForm1::ResetForNewSource() {
    listingWarning_.clear();
    EnterState(WorkflowState::ModelOpened);
    SceFName.text.clear();
    BglFName.text.clear();
    SetNewLength(0);
    WithdrawNewCodePreview();
}

void TForm1::SourceChosen() {
    EnterState(WorkflowState::SourceReady);
    BglFName.text.clear();
    SetNewLength(0);
    WithdrawNewCodePreview();
}

std::string TForm1::ProposedSourceName() const {
    return (sourceName_.empty() ? session.modelName : sourceName_) +
           (ChosenMode() == ListingMode::Standard ? ".scx" : ".scz");
}

// The source dialogs, saving or picking: a chosen file becomes the source,
// its folder the run's source folder and its name the base of the next one.
bool TForm1::AskSourceFile(bool forSaving) {
    FileDialogRequest dialog;
    dialog.title = forSaving ? kSaveSourceTitle : kReloadSourceTitle;
    dialog.filter = forSaving ? kSaveSourceFilter : kReloadSourceFilter;
    dialog.initialDir = settings.sourceDir;
    dialog.initialName = ProposedSourceName();
    auto chosen = forSaving ? ports_.ui.AskSaveFile(dialog) : ports_.ui.AskOpenFile(dialog);
    if (!chosen || chosen->empty()) return false;
    SceFName.text = *chosen;
    settings.sourceDir = FolderSetting(FolderOf(*chosen));
    sourceName_ = SourceNameOf(*chosen);
    return true;
}

void TForm1::BtnOKClick() {
    if (!opened_) return;  // the listing writer needs an opened model
    if (!AskSourceFile(true)) return;
    SaveListing();
    SourceChosen();
}

void TForm1::SaveListing() {
    listingWarning_.clear();
    const std::string path = SceFName.text;
    // An existing file is replaced only when the user says so; the model
    // itself is refused by the writer without a question.
    if (FileExists(path) && !SameFile(path, session.modelPath)) {
        Form2.PlaceOver(top, left);
        ports_.ui.ShowModal(Form2);
        if (Form2.modalResult == ModalResult::No) {
            Label8.caption = kUsingPreviousSourceText;
            return;
        }
        if (Form2.modalResult != ModalResult::Yes) {
            SceFName.text.clear();
            return;
        }
    }
    ListingRequest request = MakeListingRequest(session, path, ChosenMode());
    request.sourceName = sourceName_;
    request.units = rbUnits.itemIndex == 1 ? LengthUnits::Metres : LengthUnits::Feet;
    request.verticesOnePerLine = rbVertices.itemIndex == 1;
    sBar[1].text = kSavingSourceText;
    ports_.ui.Repaint();
    ListingStatus status = WriteSourceListing(session, request, modelBytes_, ports_.ui);
    if (!status.statusText.empty()) sBar[1].text = status.statusText;
    if (!status.sourceLabel.empty()) Label8.caption = status.sourceLabel;
    // Written, but what it assembles to will differ from the model's code.
    if (status.outcome == ListingStatus::Outcome::Written && !status.warning.empty()) {
        listingWarning_ = status.warning;
        ports_.ui.ShowMessage(MessageKind::Warning, listingWarning_, MessageButtons::Ok);
    }
}

void TForm1::btnReloadClick() {
    // The launch is for the model written from the code before.
    if (state_ == WorkflowState::ModelWritten) EnterState(stateBeforeWritten_);
    if (!AskSourceFile(false)) return;
    listingWarning_.clear();
    Label8.caption = kUsingPreviousSourceText;
    SourceChosen();
}

void TForm1::sbEditClick() {
    if (settings.editorPath.empty()) return;  // no editor known: nothing to start
    ProgramStart start;
    start.program = settings.editorPath;
    if (!sBar[1].text.empty()) {
        start.parameters = QuotedIfBlank(SceFName.text);
        start.workingDir = FolderOf(SceFName.text);
    } else {
        start.workingDir = settings.sourceDir;
    }
    // A folder that is not there would keep the editor from starting at all.
    if (!DirectoryExists(start.workingDir)) start.workingDir.clear();
    StartLeftToItself(start);
}

void TForm1::EditFile(const std::string& path) {
    if (settings.editorPath.empty()) return;
    ProgramStart start;
    start.program = settings.editorPath;
    start.parameters = QuotedIfBlank(path);
    start.workingDir = FolderOf(path);
    if (!DirectoryExists(start.workingDir)) start.workingDir.clear();
    StartLeftToItself(start);
}

void TForm1::StartLeftToItself(const ProgramStart& start) {
    StartResult started = ports_.launcher.Start(start);
    if (!started)
        ports_.ui.ShowMessage(MessageKind::Error, kCannotStartLead + start.program + ":\n" + started.reason,
                              MessageButtons::Ok);
}

}  // namespace quorvel
