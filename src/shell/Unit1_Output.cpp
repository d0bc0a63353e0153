// The main window's output: the new code into the model or a new model, the
// .air texts, and the simulator to try the result in.
#include "input/code_scan.hpp"
#include "input/open_model.hpp"
#include "output/air_texts.hpp"
#include "output/new_model.hpp"
#include "output/update_in_place.hpp"
#include "shell/Unit1.hpp"
#include "shell/file_names.hpp"
#include "shell/result_messages.hpp"

namespace quorvel {

void TForm1::sbUpdateClick() {
    if (!opened_ || BglFName.text.empty()) return;
    // The code comes from a listing that said it would not give the model's
    // code back unchanged: the user decides before the model is changed.
    if (!listingWarning_.empty() &&
        ports_.ui.ShowMessage(MessageKind::Warning, listingWarning_ + "\n\n" + kUpdateAnywayQuestion,
                              MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    OutputOutcome outcome = UpdateModelInPlace(session, BglFName.text, ports_.ui);
    ShowStopped(ports_.ui, outcome);
    if (outcome.status != OutputStatus::Done) return;
    sBar[1].text = outcome.statusText;
    EnterState(WorkflowState::ModelWritten);
    // The model holds the new code now: there is nothing left to compare.
    btnPreviewNew.visible = false;
    RereadUpdatedModel();
}

// The model on disk now holds the new code: what the window draws or lists
// of it is read again from the file. What the open settled beside the code
// (the texture folder and its night textures, the assembly's figures) stays.
void TForm1::RereadUpdatedModel() {
    CollectingUi quiet;
    ModelSession fresh;
    fresh.modelDir = session.modelDir;
    ModelRead read = IdentifyAndReadModel(fresh, session.modelPath);
    if (!read.result || ScanModelCode(fresh, read.bytes, quiet)) return;  // the model as written was checked when built
    ArrangeScannedModel(fresh);
    fresh.bitmapTextures = session.bitmapTextures;
    fresh.textureDir = session.textureDir;
    fresh.newMdlFormat = session.newMdlFormat;
    fresh.bglFileLength = session.bglFileLength;
    session = std::move(fresh);
    modelBytes_ = std::move(read.bytes);
    if (Preview.visible) Preview.ShowNewCode(session, modelBytes_);
}

void TForm1::sbNewMdlClick() {
    if (!opened_ || BglFName.text.empty()) return;
    Label4.visible = OutFName.visible = true;
    NewModelRequest request;
    request.newMdlFormat = session.newMdlFormat;
    request.bglPath = BglFName.text;
    request.prototypeFolder = settings.programDir;
    OutputOutcome outcome = NewModelCommand(session, request, ports_.ui);
    ShowStopped(ports_.ui, outcome);
    if (outcome.status != OutputStatus::Done) return;
    OutFName.text = outcome.writtenPath;
    sBar[1].text = outcome.statusText;
    EnterState(WorkflowState::ModelWritten);
}

void TForm1::sbOpenAirClick() {
    OpenedAirFile air = OpenAirFile(session.modelDir, ports_.ui);
    if (ShowStopped(ports_.ui, air.outcome) || air.outcome.status != OutputStatus::Done) return;
    Edit1.text = air.texts.title;
    Memo1.lines = air.texts.descriptionLines;
    Memo2.lines = air.texts.specificationLines;
    Edit2.text = air.texts.tailNumber;
    SetAirPath(air.path);
}

void TForm1::sbSaveAirClick() {
    if (airPath_.empty()) return;
    AirTexts texts{Edit1.text, Memo1.lines, Memo2.lines, Edit2.text};
    OutputOutcome outcome = WriteAirTexts(airPath_, texts);
    ShowStopped(ports_.ui, outcome);
    if (outcome.status == OutputStatus::Done) sBar[1].text = outcome.statusText;
}

void TForm1::rgInstSimClick(int item) {
    if (item < 0 || item >= static_cast<int>(simulators_.found.size())) return;
    rgInstSim.itemIndex = item;
    const InstalledSimulator& chosen = simulators_.found[static_cast<std::size_t>(item)];
    sbFly.caption = kLaunchLead + chosen.shortName;
    settings.simulatorDir = FolderSetting(chosen.folder);
    FSPathlbl.caption = settings.simulatorDir;
    session.modelDir = AircraftFolderOf(settings.simulatorDir);
    MDLPathlbl.caption = session.modelDir;
}

void TForm1::sbFlyClick() {
    const int item = rgInstSim.itemIndex;
    std::optional<std::string> program;
    if (item >= 0 && item < static_cast<int>(simulators_.found.size())) {
        const InstalledSimulator& chosen = simulators_.found[static_cast<std::size_t>(item)];
        program = FindFileIgnoringCase(chosen.folder + chosen.exeName);
    }
    if (!program) {
        ports_.ui.ShowMessage(MessageKind::Error, kCannotFindSimulator, MessageButtons::Ok);
        return;
    }
    ProgramStart start;
    start.program = *program;
    start.workingDir = simulators_.found[static_cast<std::size_t>(item)].folder;
    start.environment = ports_.registry.LaunchEnvironment();
    StartLeftToItself(start);
}

void TForm1::DetectSimulatorsNow() {
    rgInstSim.items.clear();
    rgInstSim.itemIndex = -1;
    simulators_ = DetectSimulators(ports_.registry);
    for (const auto& s : simulators_.found) rgInstSim.items.push_back(s.caption);
    rgInstSim.visible = Label29.visible = simulators_.GroupShown();
    if (!simulators_.GroupShown()) return;
    rgInstSimClick(simulators_.Selected());
    rgInstSim.height = 23 * static_cast<int>(simulators_.found.size()) + 15;
    Label29.top = rgInstSim.top + rgInstSim.height + 8;
}

}  // namespace quorvel
