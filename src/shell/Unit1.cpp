/*
 * Builds the main window and runs its workflow commands. The constructor gives each control of the
 * five tabs and each menu item its caption, hint and starting state, then enters the NoModel state
 * and clears the .air path. EnterState turns the pair of workflow state and `offer_` into the
 * enabled commands through the `CommandsIn` table, and the handlers change that state as the work
 * moves on. MainMenuLayout binds each menu item, through member pointers, to the handler it runs,
 * several of them shared with buttons. The rest handles previews, help, closing and the About box.
 */
#include "shell/Unit1.hpp"

#include <utility>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "output/bgl_code_file.hpp"
#include "output/model_with_code.hpp"
#include "shell/assemblers.hpp"
#include "shell/file_names.hpp"
#include "shell/result_messages.hpp"
#include "shell/uAbout.hpp"

namespace quorvel {

namespace {

// Builders that set a control's caption, and its hint where one is given, in one expression; a
// hint left out stays empty.
TButton Button(const char* caption, const char* hint = "") {
    TButton b;
    b.caption = caption;
    b.hint = hint;
    return b;
}

TLabel Text(const char* caption) {
    TLabel l;
    l.caption = caption;
    return l;
}

TMenuItem Item(const char* caption, const char* hint = "") {
    TMenuItem m;
    m.caption = caption;
    m.hint = hint;
    return m;
}

TRadioButton Radio(const char* caption) {
    TRadioButton r;
    r.caption = caption;
    return r;
}

}  // namespace

// Ports are copied and the environment is moved in; the body's last two calls put every command
// and the .air controls into their opening state, whatever the fields held before.
TForm1::TForm1(ShellPorts ports, ShellEnvironment environment)
    : ports_(ports), environment_(std::move(environment)) {
    caption = kMainCaption;
    clientWidth = 664;
    clientHeight = 429;
    // The outer width follows the client width: 664 + 6 = 670.
    width = clientWidth + 6;
    height = 470;
    sBar[0].width = 120;
    sBar[1].width = 180;
    sBar[2].width = 300;
    PCon1.tabs = {"   Input .mdl File   ", "   Source File   ", "   Output .mdl File   ", "   .air File Text   ",
                  "   Configuration   "};
    PCon1.tabHeight = 24;
    Timer1.interval = kPollInterval;

    sbOpen = Button("Open File", "Open Aircraft Model (MDL) File");
    lblInFName = Text("Full Input File Path\\Name");
    InFName.readOnly = true;
    Label6 = Text(".MDL File Format:");
    lblDataLength = Text("Data Length");
    Label7.rightAligned = true;
    lblDataLengthBytes = Text("bytes");
    Label13.wordWrap = true;
    lbTextF.hint = "Textures Referenced in .MDL File";
    lbBmpTex.hint = "256 colour .bmp texture files";
    // Both texture lists keep their items sorted and start hidden.
    for (TListBox* list : {&lbTextF, &lbBmpTex}) {
        list->sorted = true;
        list->visible = false;
    }
    rgInstSim.caption = "Installed Flight Simulators";
    rgInstSim.left = 8;
    rgInstSim.top = 216;
    rgInstSim.width = 250;
    rgInstSim.height = 15;
    Label29 = Text("[Select Default Simulator for this run]");
    // Label29 sits under the simulator group: left 8, top 216 + 15 + 8 = 239.
    Label29.left = rgInstSim.left;
    Label29.top = rgInstSim.top + rgInstSim.height + 8;
    Label11 = Text("Please Be Patient while the Input File is Processed");
    Label11.visible = false;
    sbNext = Button("Next   >>>");
    sbNext.visible = false;
    btnTravik = Button("CheckMdl");
    btnTravik.visible = false;
    btnPreview = Button("Preview", "See what the model's code draws");
    btnPreview.visible = false;
    Panel3.visible = false;
    Commands.readOnly = true;
    Calls.enabled = false;

    grpSourceContent.caption = "Source Code File Content";
    rbFull = Radio("Std Source Listing");
    rbFull.checked = true;
    rbMulti = Radio("Multi-Res Master");
    rbMacro = Radio("Multi-Res Macro");
    rbMulti.enabled = rbMacro.enabled = false;  // until the start-up has ended
    btnOK = Button("&Save File",
                   "Write a new output SCASM Source Code File parameters selected above and at right");
    btnReload = Button("&Use Existing File", "Open a previously saved (and Edited) file for editing and Assembly");
    lblSceFName = Text("Source Code File Name");
    rbUnits.caption = "Structure Dimensions in ";
    rbUnits.items = {"Feet", "Metres"};
    rbUnits.itemIndex = 0;
    rbUnits.hint = "Specifies the Unit used for dimensions in the structure table in the output file.";
    rbVertices.caption = "List Texture Vertices";
    rbVertices.items = {"On One Line", "One Per Line"};
    rbVertices.itemIndex = 0;
    rbVertices.hint = "When editing texture application it is handy to have each vertex on a separate line.";
    sbEdit = Button("Edit Source", "Edit the selected Source Code File.");
    rgAsmblr.caption = "Designated Assembler";
    rgAsmblr.items = AssemblerCaptions();
    rgAsmblr.itemIndex = kScasmItem;
    rgAsmblr.helpContext = kAssemblerHelpContext;
    rgAsmblr.enabled = false;  // until the start-up has ended
    sbComp = Button("Assemble",
                    "Compile (Assemble) the selected Source Code File into a RAW .BGL file using SCASM");
    lblBglFName = Text("Assembled Data File Name");
    btnCancel.visible = false;

    lblInputName = Text("Input File Name");
    lblOldLength = Text("Old MDL Data Length");
    lblOldLengthBytes = Text("bytes");
    lblNewLength = Text("New BGL Data Length");
    DataLength = Text("0");
    lblNewLengthBytes = Text("bytes");
    lblFormat = Text("Input File Format:");
    sbUpdate = Button("Update .MDL", "Update Existing .mdl file with new BGL Data");
    sbNewMdl = Button("New .MDL", "Copy .bgl file data into a new Standard .mdl file format");
    btnPreviewNew = Button("Preview New Code", "See the new code beside the model's before it is written");
    btnPreviewNew.visible = false;
    pnlNewMdl.caption = "New .mdl File will use:";
    rb1 = Radio("aafConv98 (AA v1.0) format (70kb)");
    rb2 = Radio("AircraftAnimator v1.1 format (133kb) ");
    rb3 = Radio("FSDS Short format (133 kb)");
    rb4 = Radio("FSDS Long format (1,029 kb)");
    rb5 = Radio("Other format");
    // None of the five layouts for a new .mdl can be chosen at start.
    for (TRadioButton* rb : {&rb1, &rb2, &rb3, &rb4, &rb5}) rb->enabled = false;
    Label4 = Text("Output File Name");
    Label4.visible = OutFName.visible = false;
    sbFly = Button(kLaunchCaption, "Launch Flight Simulator to test New .Mdl file");

    sbOpenAir = Button("Open .air File");
    lblTitle = Text("Aircraft Title:");
    lblTail = Text("Tail Number:");
    lblDescription = Text("Model description");
    lblSpecification = Text("Model specification");
    sbSaveAir = Button("Update .air File");

    lblEditor = Text("Default Editor:");
    lblSimulator = Text("Flight Sim Path:");
    lblModelPath = Text(".mdl File Path: ");
    lblSourcePath = Text("Source File Path:");
    lblAssemblerPath = Text("Assembler Path:");
    btnUpdate = Button("&Update Config File");

    OpenMDL1 = Item("&Open .mdl File");
    SaveSCX = Item("As Std Source File");
    SaveMaster = Item("As Multi Master");
    SaveMacro = Item("As Multi Macro");
    // The three save-as items form one radio group (groupIndex 1); SaveSCX starts checked,
    // matching rbFull.
    for (TMenuItem* m : {&SaveSCX, &SaveMaster, &SaveMacro}) {
        m->radioItem = true;
        m->groupIndex = 1;
    }
    SaveSCX.checked = true;
    SaveSource = Item("&Save Source File");
    SaveSource.groupIndex = 2;
    UpdateConfigFile1 = Item("&Update Config File");
    Exit1 = Item("&Exit");
    Editor1 = Item("&Edit Saved File");
    Compile1 = Item("&Assemble Source", "Assemble Source Code File to RAW BGL File");
    Update1 = Item("&Update .mdl File", "Update & Backup Existing .mdl file with new BGL Data");
    NewMdl1 = Item("&New .mdl File", "Create new .mdl file in same format using BGL Data");
    Contents1 = Item("&Quorvel Help");
    // Named as the library is on this platform, as the assembler choice names it.
    TolvanedllHelp1.caption = "&" + TolvaneLibraryFileName() + " Help";
    HowtoUseHelp1 = Item("&How to Use Help");
    About1 = Item("&About...");
    // Must come after rbMulti and rbMacro are set up, since EnterState reads their `enabled` to
    // enable SaveMaster and SaveMacro.
    EnterState(WorkflowState::NoModel);
    SetAirPath({});
}

void TForm1::EnterState(WorkflowState state) {
    // Records the state the window was in before it first reaches ModelWritten; entering
    // ModelWritten again keeps that earlier state instead of recording ModelWritten.
    if (state == WorkflowState::ModelWritten && state_ != WorkflowState::ModelWritten) stateBeforeWritten_ = state_;
    // Only these three states drop the current offer; every other state keeps it, so `CommandsIn`
    // sees the same offer as before.
    if (state == WorkflowState::NoModel || state == WorkflowState::ModelOpened || state == WorkflowState::SourceReady)
        offer_ = {};
    state_ = state;
    const WorkflowCommands row = CommandsIn(state, offer_);
    OpenMDL1.enabled = sbOpen.enabled = row.open;
    Panel2.visible = row.listing;
    SaveSCX.enabled = SaveSource.enabled = row.listing;
    // A multi-resolution save item needs both the listing row and its own radio button to be
    // enabled.
    SaveMaster.enabled = row.listing && rbMulti.enabled;
    SaveMacro.enabled = row.listing && rbMacro.enabled;
    Compile1.enabled = sbComp.enabled = row.assemble;
    // An empty value in the row leaves the control as it was; e.g. a row whose `updateButton` is
    // empty keeps `sbUpdate.enabled` unchanged while the others follow the table.
    auto set = [](bool& enabled, std::optional<bool> value) { enabled = value.value_or(enabled); };
    set(sbUpdate.enabled, row.updateButton);
    set(Update1.enabled, row.updateMenu);
    set(sbNewMdl.enabled, row.newButton);
    set(NewMdl1.enabled, row.newMenu);
    sbFly.enabled = row.fly;
}

// The label shows the path as given; Update .air File can be pressed only while a path is set, so
// an empty path disables it.
void TForm1::SetAirPath(std::string path) {
    airPath_ = std::move(path);
    Label28.caption = airPath_;
    sbSaveAir.enabled = !airPath_.empty();
}

// Built once, on the first call. Each entry is the item's name, a pointer to its TForm1 member and
// the handler it runs; entries with an empty name carry null pointers and no item. The save-as
// items run the same handlers as the radio buttons, and SaveSource the Save button's.
const std::vector<MenuLayout>& MainMenuLayout() {
    static const std::vector<MenuLayout> layout = {
        {"&File",
         {{"OpenMDL1", &TForm1::OpenMDL1, &TForm1::OpenMDL1Click},
          {"", nullptr, nullptr},
          {"SaveSCX", &TForm1::SaveSCX, &TForm1::rbFullClick},
          {"SaveMaster", &TForm1::SaveMaster, &TForm1::rbMultiClick},
          {"SaveMacro", &TForm1::SaveMacro, &TForm1::rbMacroClick},
          {"SaveSource", &TForm1::SaveSource, &TForm1::BtnOKClick},
          {"", nullptr, nullptr},
          {"UpdateConfigFile1", &TForm1::UpdateConfigFile1, &TForm1::UpdateConfigFile1Click},
          {"", nullptr, nullptr},
          {"Exit1", &TForm1::Exit1, &TForm1::Exit1Click}}},
        {"&Tools     ",
         {{"Editor1", &TForm1::Editor1, &TForm1::sbEditClick},
          {"Compile1", &TForm1::Compile1, &TForm1::Compile1Click},
          {"Update1", &TForm1::Update1, &TForm1::sbUpdateClick},
          {"NewMdl1", &TForm1::NewMdl1, &TForm1::sbNewMdlClick}}},
        {"&Help       ",
         {{"Contents1", &TForm1::Contents1, &TForm1::BtnHelpClick},
          {"TolvanedllHelp1", &TForm1::TolvanedllHelp1, &TForm1::TolvanedllHelp1Click},
          {"HowtoUseHelp1", &TForm1::HowtoUseHelp1, &TForm1::HowtoUseHelp1Click},
          {"", nullptr, nullptr},
          {"About1", &TForm1::About1, &TForm1::BtnAboutClick}}},
    };
    return layout;
}

// Moves to the second tab (the source file page) and puts the focus on its Save button.
void TForm1::sbNextClick() {
    PCon1.activePageIndex = 1;
    activeControl = "btnOK";
    sbNext.visible = false;
}

void TForm1::btnTravikClick() {
    // Nothing to check until a model file is known.
    if (modelFile_.empty()) return;
    ports_.tolvane.CheckMdl(TolvanePath(), modelFile_);  // its result changes nothing here
}

void TForm1::btnPreviewClick() {
    // Needs a model that has been opened; otherwise the click does nothing.
    if (opened_) Preview.ShowModel(session, modelBytes_);
}

void TForm1::btnPreviewNewClick() {
    // Runs only while a model is open, the button has not been withdrawn and an assembled file is
    // named.
    if (!opened_ || !btnPreviewNew.visible || BglFName.text.empty()) return;
    BglCode bgl = ReadBglCode(BglFName.text);
    if (bgl.error != BglReadError::None) {
        ShowStopped(ports_.ui, StoppedWith(OutputStatus::Failed, BglErrorText(bgl.error), BglFName.text, bgl.reason));
        return;
    }
    // The changed model is built only in memory, for the preview; a failure is shown against the
    // .bgl file's name and nothing is previewed.
    ModelWithCode changed = ModelWithNewCode(session, modelBytes_, bgl.code);
    if (!changed.ok) {
        ShowStopped(ports_.ui, StoppedWith(OutputStatus::Failed, changed.problem, BglFName.text));
        return;
    }
    Preview.ShowNewCodeBeside(session, modelBytes_, changed.session, changed.bytes);
}

// Hides the button; when Preview is comparing and model bytes are at hand, Preview is reset to the
// current model's bytes through `ShowNewCode`, keeping the visibility it had.
void TForm1::WithdrawNewCodePreview() {
    btnPreviewNew.visible = false;
    // During an open the model before is still at hand until the next is read.
    // A Preview the user has closed stays closed.
    if (!Preview.comparing || modelBytes_.empty()) return;
    // Saved first, because the new view may change Preview's visibility; restoring it keeps a
    // closed window closed.
    const bool shown = Preview.visible;
    Preview.ShowNewCode(session, modelBytes_);
    Preview.visible = shown;
}

void TForm1::Label6Click() { Panel3.visible = !Panel3.visible; }

// The window closes only after the user answers Yes.
void TForm1::Exit1Click() {
    if (FormCloseQuery()) closed = true;
}

// Any answer but Yes, including a closed message, keeps the window open.
bool TForm1::FormCloseQuery() {
    return ports_.ui.ShowMessage(MessageKind::Confirmation, kCloseQuestion, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

// Help files are looked for in the program's folder.
std::string TForm1::HelpPath(const std::string& file) const { return settings.programDir + file; }

// Looks for the library in the program folder whatever the case of its name; when none is found,
// the exact-case path is returned anyway.
std::string TForm1::TolvanePath() const {
    return FindFileIgnoringCase(settings.programDir + TolvaneLibraryFileName())
        .value_or(settings.programDir + TolvaneLibraryFileName());
}

void TForm1::BtnHelpClick() { ports_.help.ShowContents(HelpPath(helpFile)); }

// Switches the help file for one call, then sets it to the program's own help, so later Help and
// context-help calls use that file.
void TForm1::TolvanedllHelp1Click() {
    helpFile = kTolvaneHelpFile;
    ports_.help.ShowContents(HelpPath(helpFile));
    helpFile = kQuorvelHelpFile;
}

void TForm1::ContextHelp(int helpContext) { ports_.help.ShowTopic(HelpPath(helpFile), helpContext); }

void TForm1::BtnAboutClick() { ShowAbout(); }

// The box is placed relative to the main window's position and width, its timer set to 500 ms, and
// it is shown modally.
void TForm1::ShowAbout() {
    TfmAbout box;
    box.PlaceOver(top, left, width);
    box.Timer1.interval = 500;
    ports_.ui.ShowModal(box);
}

}  // namespace quorvel
