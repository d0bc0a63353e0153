// The main window's assembling: the designated assembler, the assemble
// command, the timer that waits for the assembler's log, and what an
// accepted assembly offers.
#include "common/byte_reader.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/text_format.hpp"
#include "shell/Unit1.hpp"
#include "shell/assemblers.hpp"
#include "shell/file_names.hpp"
#include "shell/user_numbers.hpp"

namespace quorvel {

namespace {

// Everything of the source path up to and including its last separator.
std::string SourceFolder(const std::string& sourcePath) {
    std::string name = FileNameOf(sourcePath);
    return sourcePath.substr(0, sourcePath.size() - name.size());
}

void RemoveIgnoringCase(const std::string& path) {
    if (auto found = FindFileIgnoringCase(path)) RemoveFile(*found);
}

// The code length a .bgl file begins with; nothing when it cannot be read.
std::optional<std::uint32_t> BglLengthField(const std::string& path) {
    auto start = ReadFileStart(path, 4);
    if (!start) return std::nullopt;
    return ReadU32(*start, 0);
}

}  // namespace

void TForm1::rgAsmblrClick(int item) {
    if (item < 0 || item >= static_cast<int>(rgAsmblr.items.size())) return;
    rgAsmblr.itemIndex = AssemblerAfterChoice(item, settings.programDir, settings.assemblerDir);
}

void TForm1::PickAssemblerNow() { rgAsmblr.itemIndex = PickAssembler(rgAsmblr.itemIndex, settings.assemblerDir); }

void TForm1::SetTimer1(bool on) {
    Timer1.enabled = on;
    if (on) ports_.timer.Start(Timer1.interval, [this] { Timer1Timer(); });
    else ports_.timer.Stop();
}

void TForm1::Compile1Click() {
    const int item = rgAsmblr.itemIndex;
    const std::string programPath = AssemblerProgramPath(item, settings.programDir, settings.assemblerDir);
    auto program = FindFileIgnoringCase(programPath);
    if (!program) {
        ports_.ui.ShowMessage(MessageKind::Error, kUnableToLocate + programPath, MessageButtons::Ok);
        return;
    }
    sBar[1].text.assign(1, ' ');  // one blank
    EnterState(WorkflowState::Assembling);
    ForgetLastAssembly();
    SetTimer1(false);  // a look still going on is for the assembly before
    const std::string source = SceFName.text;
    const std::string folder = SourceFolder(source);
    auto failed = [&] {
        ports_.ui.ShowMessage(MessageKind::Error, kErrorInAssembling + source, MessageButtons::Ok);
    };
    if (item == kScasmItem) {
        RemoveIgnoringCase(folder + kScasmLog);
        ProgramStart start;
        start.program = *program;
        start.parameters = ScasmParameters(source);
        start.workingDir = folder;
        if (!ports_.launcher.Start(start)) {
            failed();
            return;
        }
        pollsLeft_ = kLogPollLimit;
        SetTimer1(true);
    } else if (item == kTolvaneItem) {
        RemoveIgnoringCase(folder + kTolvaneLog);
        auto result = ports_.tolvane.WriteBgl1(*program, source);
        if (result != TolvaneBinding::Call::True) failed();
        // Tolvane has finished before it returns: a log it did not write
        // (no source there, a library that would not load) never comes.
        if (result == TolvaneBinding::Call::NotLoaded || !FileExistsIgnoringCase(folder + kTolvaneLog)) return;
        pollsLeft_ = 1;
        SetTimer1(true);
    }
    // ScFree.exe: nothing is started for it.
}

// Every assembly starts from a clean display: nothing of the one before
// (its verdict, its code file, the model built from it) stays offered.
void TForm1::ForgetLastAssembly() {
    Label21.caption.clear();
    BglFName.text.clear();
    SetNewLength(0);
    session.bglFileLength = 0;
    for (TRadioButton* rb : {&rb1, &rb2, &rb3, &rb4, &rb5}) rb->enabled = false;
    OutFName.text.clear();
    Label4.visible = OutFName.visible = false;
    WithdrawNewCodePreview();
}

void TForm1::Timer1Timer() {
    const int item = rgAsmblr.itemIndex;
    const std::string folder = SourceFolder(SceFName.text);
    const std::string logName = AssemblerLogName(item);
    if (logName.empty() || !FileExistsIgnoringCase(folder + logName)) {
        if (--pollsLeft_ > 0) return;  // the next tick looks again
        SetTimer1(false);
        ports_.ui.ShowMessage(MessageKind::Warning, kNoLogFound + folder + (logName.empty() ? kScasmLog : logName),
                              MessageButtons::Ok);
        return;
    }
    SetTimer1(false);
    FmScaErr.designatedAssembler = item;
    FmScaErr.sourceFolder = folder;
    FmScaErr.sourcePath = SceFName.text;
    FmScaErr.editFile = [this](const std::string& file) { EditFile(file); };
    FmScaErr.PlaceOver(top, left);
    ports_.ui.ShowModal(FmScaErr);
    if (FmScaErr.modalResult == ModalResult::Ok) AcceptAssembly(item);
}

void TForm1::AcceptAssembly(int item) {
    BglFName.text = BglPathFor(item, SceFName.text);
    if (auto length = BglLengthField(BglFName.text)) {
        session.bglFileLength = static_cast<std::int32_t>(*length);
        newCodeLength_ = *length;
        DataLength.caption = UserThousands(newCodeLength_);
    }
    AssemblyVerdict verdict = JudgeNewCode(session.mdlFormat, static_cast<std::uint32_t>(newCodeLength_),
                                           static_cast<std::uint32_t>(session.maxDataLength));
    if (verdict.newModelOffered) {
        session.newMdlFormat = verdict.newMdlFormat;
        SetLayoutButtons(verdict.offeredLayouts, verdict.newMdlFormat);
    }
    offer_ = {verdict.updateAllowed, verdict.newModelOffered};
    EnterState(WorkflowState::Assembled);
    Label21.caption = verdict.updateText;
    btnPreviewNew.visible = newCodeLength_ > 0;
    PCon1.activePageIndex = 2;
}

namespace {

// rb1 to rb4 and the layout each stands for.
constexpr MdlFormat kLayoutOfButton[] = {2, 3, 6, 7};

}  // namespace

void TForm1::SetLayoutButtons(const std::vector<MdlFormat>& offered, MdlFormat preset) {
    TRadioButton* buttons[] = {&rb1, &rb2, &rb3, &rb4};
    for (int k = 0; k < 4; ++k) {
        bool on = false;
        for (MdlFormat f : offered) on = on || f == kLayoutOfButton[k];
        buttons[k]->enabled = on;
        buttons[k]->checked = kLayoutOfButton[k] == preset;
    }
    rb5.enabled = false;
}

void TForm1::rbNewFormatClick(int button) {
    if (button < 1 || button > 4) return;
    session.newMdlFormat = kLayoutOfButton[button - 1];
    TRadioButton* buttons[] = {&rb1, &rb2, &rb3, &rb4};
    for (int k = 0; k < 4; ++k) buttons[k]->checked = k == button - 1;
}

}  // namespace quorvel
