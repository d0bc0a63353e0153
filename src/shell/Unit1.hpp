// Unit1: the main window, TForm1. It carries the whole cycle: open a model,
// write or pick its source listing, edit it, assemble it, put the new code
// into the model or a new one, and start the simulator; beside it the .air
// texts, the model checker and the configuration. Every control is a field,
// every command a handler; a front shows the fields and calls the handlers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/model_session.hpp"
#include "listing/listing_request.hpp"
#include "shell/UScaErr.hpp"
#include "shell/Unit2.hpp"
#include "shell/controls.hpp"
#include "shell/ports.hpp"
#include "shell/settings.hpp"
#include "shell/shell_ui.hpp"
#include "shell/simulators.hpp"
#include "shell/uPreview.hpp"
#include "shell/uSelDir.hpp"
#include "shell/workflow_state.hpp"

namespace quorvel {

// What the main window talks to.
struct ShellPorts {
    ShellUi& ui;
    TimerPort& timer;
    ProcessLauncher& launcher;
    SettingsStore& store;
    RegistryReader& registry;
    TolvaneBinding& tolvane;
    HelpPort& help;
};

// What the running program knows about where it runs.
struct ShellEnvironment {
    std::string programPath;    // the running program's full path
    std::string userConfigDir;  // Quorvel's folder in the user's configuration folder
    int screenWidth = 1024;
    int screenHeight = 768;
    std::optional<bool> programDirWritable;  // nothing: the file system is asked
};

inline constexpr const char* kMainCaption = "Aircraft Constructors .mdl File Disassembler/Rebuilder";
inline constexpr const char* kQuorvelHelpFile = "Quorvel.hlp";
inline constexpr const char* kTolvaneHelpFile = "Tolvane.hlp";

// Status panel 1.
inline constexpr const char* kParsingText = "Parsing .mdl File";
inline constexpr const char* kSortingText = "Sorting Parts";
inline constexpr const char* kStandardListingText = "Standard Source Listing ";
inline constexpr const char* kMasterListingText = "Multi Resolution Master Source";
inline constexpr const char* kMacroListingText = "Multi Resolution Macro Source";

// Dialogs and messages.
inline constexpr const char* kOpenModelTitle = "Load Aircraft Model File from";
inline constexpr const char* kModelDialogFilter =
    "Aircraft Model Files (*.mdl)|*.mdl|Aircraft Dynamics Files (*.air)|*.air|BGL Graphics Code Files "
    "(*.bgl)|*.bgl|Program Files (*.exe)|*.exe";
inline constexpr int kProgramFilterIndex = 4;
inline constexpr const char* kSaveSourceTitle = "Select Path & Filename to use for output File -";
inline constexpr const char* kSaveSourceFilter =
    "Scenery Source Files (*.sc?) |*.sc?|Compiled Scenery Files (*.bgl)|*.bgl|All Files (*.*)|*.*|Aircraft "
    "Texture Files (.?af)|*.?af;*.r8;*.bmp";
inline constexpr const char* kReloadSourceTitle = "Scenery Source Files";
inline constexpr const char* kReloadSourceFilter = "Scenery Source Files (*.sc?)|*.sc*";
inline constexpr const char* kEditorTitle = "Select Editor to Use for Editing Source Files";
inline constexpr const char* kMustSelectEditor = "You must select an editor for use with the program";
inline constexpr const char* kErrorSavingEditor = "Error Saving Editor Command";
inline constexpr const char* kCloseQuestion = "Are you sure you want to close Quorvel now?";
inline constexpr const char* kUnableToLocate = "Unable to locate ";
inline constexpr const char* kErrorInAssembling = "Error in assembling";
inline constexpr const char* kNoLogFound = "No Compiler Error Log came from the assembler: ";
inline constexpr const char* kCannotFindSimulator = "Cannot Find Flight Simulator program";
// A program the window starts and leaves to itself that did not start.
inline constexpr const char* kCannotStartLead = "Cannot start ";
// Asked before the model is updated with code from a listing that warned it
// will not give the model's code back unchanged (its warning goes first).
inline constexpr const char* kUpdateAnywayQuestion = "Write the new code into the model anyway?";

// How many times the timer looks for an outside assembler's log before it
// gives up: ten minutes at one look every three seconds.
inline constexpr int kLogPollLimit = 200;

class TForm1;

// The menu bar as a front lays it out: each item's name, its field and the
// handler it runs; an item without a field is a separator.
struct MenuEntry {
    const char* name;
    TMenuItem TForm1::*item;
    void (TForm1::*handler)();
};
struct MenuLayout {
    const char* caption;
    std::vector<MenuEntry> entries;
};
const std::vector<MenuLayout>& MainMenuLayout();

class TForm1 : public TFormBase {
public:
    TForm1(ShellPorts ports, ShellEnvironment environment);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window as a whole.
    bool visible = false;      // shown once the start-up has ended
    bool closed = false;       // the user confirmed closing it
    bool showHint = true;
    std::string activeControl;  // the name of the control with the focus
    std::string helpFile = kQuorvelHelpFile;
    TStatusPanel sBar[3];
    TPageControl PCon1;
    // Shows the timer port's state; the port runs it (a front runs no timer
    // of its own for this one).
    TTimer Timer1;

    // "   Input .mdl File   "
    TButton sbOpen;
    TLabel lblInFName;
    TEdit InFName;
    TLabel Label6;
    TLabel Label14;
    TLabel lblDataLength;
    TLabel Label7;
    TLabel lblDataLengthBytes;
    TLabel Label13;
    TListBox lbTextF;
    TListBox lbBmpTex;
    TRadioGroup rgInstSim;
    TLabel Label29;
    TLabel Label11;
    TButton sbNext;
    TButton btnTravik;
    TButton btnPreview;  // the Preview window, once a model is open
    TPanel Panel3;
    TEdit Commands;
    TSpinEdit Calls;

    // "   Source File   "
    TPanel Panel2;
    TPanel grpSourceContent;
    TRadioButton rbFull;
    TRadioButton rbMulti;
    TRadioButton rbMacro;
    TButton btnOK;
    TButton btnReload;
    TLabel lblSceFName;
    TEdit SceFName;
    TRadioGroup rbUnits;
    TRadioGroup rbVertices;
    TLabel Label8;
    TButton sbEdit;
    TRadioGroup rgAsmblr;
    TButton sbComp;
    TLabel lblBglFName;
    TEdit BglFName;
    TButton btnCancel;  // hidden, never shown; its handler is the open's reset

    // "   Output .mdl File   "
    TLabel lblInputName;
    TLabel Label20;
    TLabel lblOldLength;
    TLabel Label16;
    TLabel lblOldLengthBytes;
    TLabel lblNewLength;
    TLabel DataLength;
    TLabel lblNewLengthBytes;
    TLabel lblFormat;
    TLabel Label27;
    TLabel Label21;
    TButton sbUpdate;
    TButton sbNewMdl;
    // The new code beside the model's in the Preview, before it is written:
    // shown while an accepted assembly's code is on offer.
    TButton btnPreviewNew;
    TPanel pnlNewMdl;
    TRadioButton rb1;
    TRadioButton rb2;
    TRadioButton rb3;
    TRadioButton rb4;
    TRadioButton rb5;
    TLabel Label4;
    TEdit OutFName;
    TButton sbFly;

    // "   .air File Text   "
    TButton sbOpenAir;
    TLabel lblTitle;
    TEdit Edit1;
    TLabel lblTail;
    TEdit Edit2;
    TLabel lblDescription;
    TMemo Memo1;
    TLabel lblSpecification;
    TMemo Memo2;
    TLabel Label28;
    TButton sbSaveAir;

    // "   Configuration   "
    TLabel lblEditor;
    TLabel EDPathlbl;
    TLabel lblSimulator;
    TLabel FSPathlbl;
    TLabel lblModelPath;
    TLabel MDLPathlbl;
    TLabel lblSourcePath;
    TLabel ScePathlbl;
    TLabel lblAssemblerPath;
    TLabel ASMPathlbl;
    TButton btnUpdate;

    // The menus.
    TMenuItem OpenMDL1, SaveSCX, SaveMaster, SaveMacro, SaveSource, UpdateConfigFile1, Exit1;
    TMenuItem Editor1, Compile1, Update1, NewMdl1;
    TMenuItem Contents1, TolvanedllHelp1, HowtoUseHelp1, About1;

    // The windows made at program start and used again and again.
    TSelDir SelDir;
    TFmScaErr FmScaErr;
    TForm2 Form2;
    // Not modal: it shows the opened model beside the main window.
    TPreviewForm Preview;

    // Start-up, run once before the window is first shown.
    void FormShow();

    // The commands.
    void OpenMDL1Click();
    void btnCancelClick();
    void rbFullClick();
    void rbMultiClick();
    void rbMacroClick();
    void sbNextClick();
    void BtnOKClick();
    void btnReloadClick();
    void sbEditClick();
    void Compile1Click();
    void rgAsmblrClick(int item);
    void Timer1Timer();
    void sbUpdateClick();
    void sbNewMdlClick();
    void rbNewFormatClick(int button);  // rb1 to rb4 (1 to 4)
    void sbFlyClick();
    void rgInstSimClick(int item);
    void sbOpenAirClick();
    void sbSaveAirClick();
    void btnTravikClick();
    void btnPreviewClick();
    void btnPreviewNewClick();
    void UpdateConfigFile1Click();
    void btnUpdateClick() { UpdateConfigFile1Click(); }
    void Label6Click();
    void Exit1Click();
    // Every request to close asks first; true: the window may close.
    bool FormCloseQuery();
    void BtnHelpClick();
    void TolvanedllHelp1Click();
    void HowtoUseHelp1Click() {}
    void BtnAboutClick();
    // F1 on a control with a help context.
    void ContextHelp(int helpContext);

    // What the window holds beside its controls.
    ModelSession session;
    ShellSettings settings;
    bool Opened() const { return opened_; }
    const std::string& SourceName() const { return sourceName_; }
    const SimulatorDetection& Simulators() const { return simulators_; }
    WorkflowState State() const { return state_; }
    // The .air file whose texts are shown (Label28 shows it); empty: none.
    const std::string& AirPath() const { return airPath_; }
    // The model file last identified, opened or not (InFName shows it); the
    // checker runs on it.
    const std::string& ModelFile() const { return modelFile_; }
    // The assembled code's length (DataLength shows it); 0: nothing assembled.
    std::int64_t NewCodeLength() const { return newCodeLength_; }

private:
    // Steps shared by several commands.
    // Sets every workflow command from the state's row.
    void EnterState(WorkflowState state);
    void SetAirPath(std::string path);
    void ChooseListing(ListingMode mode);
    void ResetForNewSource();
    void SourceChosen();
    void SetNewLength(std::int64_t length);
    bool AskSourceFile(bool forSaving);
    void SaveListing();
    std::string ProposedSourceName() const;
    ListingMode ChosenMode() const;
    void ShowModelTexts();
    void ForgetShownModel();
    void SetTimer1(bool on);
    void AcceptAssembly(int item);
    void ForgetLastAssembly();
    // Takes back the offer of the new code's preview, and a Preview showing
    // that code returns to the model's.
    void WithdrawNewCodePreview();
    void SetLayoutButtons(const std::vector<MdlFormat>& offered, MdlFormat preset);
    void RereadUpdatedModel();
    // Starts a program left to itself (the editor, the simulator); one that
    // does not start is named in an error box with the reason.
    void StartLeftToItself(const ProgramStart& start);
    // The user's editor on a file (an error's listing or macro file).
    void EditFile(const std::string& path);

    // Start-up and settings.
    void DetectSimulatorsNow();
    void ReadSettingsNow();
    void RunFirstConfiguration();
    void ShowConfiguration(bool filled);
    void PickAssemblerNow();
    void LoadEditorPath();
    void ShowAbout();
    FileDialogRequest EditorDialog() const;
    std::string HelpPath(const std::string& file) const;
    // The library Tolvane beside the program, whose checker the window calls.
    std::string TolvanePath() const;

    ShellPorts ports_;
    ShellEnvironment environment_;
    bool opened_ = false;
    std::string sourceName_;
    // The warning of the listing this window wrote, while it is the source:
    // code assembled from it does not give the model's code back unchanged.
    std::string listingWarning_;
    std::vector<std::uint8_t> modelBytes_;  // the opened model as the scan saw it
    SimulatorDetection simulators_;
    int pollsLeft_ = 0;
    WorkflowState state_ = WorkflowState::NoModel;
    // Where a written model's launch goes back to when another source is asked for.
    WorkflowState stateBeforeWritten_ = WorkflowState::NoModel;
    AssemblyOffer offer_;
    std::string airPath_;
    std::string modelFile_;
    std::int64_t newCodeLength_ = 0;
};

}  // namespace quorvel
