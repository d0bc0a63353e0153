#include "program_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "common/platform.hpp"
#include "shell/UScaErr.hpp"
#include "shell/Unit2.hpp"
#include "shell/settings.hpp"
#include "shell/uAbout.hpp"
#include "shell/uConfig.hpp"
#include "shell/uPickDir.hpp"
#include "shell/uSelDir.hpp"
#include "win32/win_text.hpp"

namespace quorvel::win32::test {

namespace {

// The editor's value, in the 32-bit view of HKEY_LOCAL_MACHINE as the
// program keeps it.
void SetEditorValue(const std::string* editor) {
    HKEY key = nullptr;
    // If the key can be neither created nor opened, nothing is set or deleted.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\KOVA Systems\\Quorvel", 0, nullptr, 0,
                        KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring name = ToWide(kEditorValueName);
    if (editor) {
        const std::wstring value = ToWide(*editor);
        // The byte count includes the terminating null: a 10-character path gives (10 + 1) * 2 =
        // 22 bytes.
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    } else {
        // A null editor removes the value; Unconfigure relies on this.
        RegDeleteValueW(key, name.c_str());
    }
    RegCloseKey(key);
}

}  // namespace

bool CopyOneFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Errors land in ec instead of throwing, and an earlier run's copy is replaced.
    std::filesystem::copy_file(NativePath(from), NativePath(to), std::filesystem::copy_options::overwrite_existing,
                               ec);
    return !ec;
}

ProgramFolder::ProgramFolder(const std::string& name) {
    root = ScratchFolder(name);
    work = root + "work\\";
    // A failure here, such as the folder already existing, is ignored.
    CreateDirectoryW(ToWide(work).c_str(), nullptr);
    // What the program finds beside itself.
    const std::string here = quorvel::ProgramFolder();
    for (const char* file : {"Tolvane.dll", "mdl610a.mod", "mdl612a.mod", "mdl712a.mod", "mdl713a.mod",
                             "Quorvel.html", "Tolvane.html"})
        CopyOneFile(here + file, root + file);
    // The editor file is given some content, so the path the registry names is a real file.
    std::ofstream(NativePath(Editor())) << "an editor\n";
}

ShellEnvironment ProgramFolder::Environment() const {
    ShellEnvironment environment;
    environment.programPath = root + "Quorvel.exe";
    environment.userConfigDir = root + "config\\";
    environment.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    environment.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    environment.programDirWritable = true;
    return environment;
}

void ProgramFolder::Configure() const {
    // Both folders in the settings are the work folder, so everything the program writes stays
    // inside it.
    std::ofstream(NativePath(root + kSettingsFileName), std::ios::binary) << SettingsFileText(work, work);
    const std::string editor = Editor();
    SetEditorValue(&editor);
}

void ProgramFolder::Unconfigure() const {
    std::error_code ec;
    std::filesystem::remove(NativePath(root + kSettingsFileName), ec);
    SetEditorValue(nullptr);
}

ModalViews StandIns::Views() {
    ModalViews views;
    views.config = [this](TfrmConfig& w) {
        answers_.Note("window:TfrmConfig");
        w.FormShow();
        w.AsmDir.text = work_;
        w.SourceDir.text = work_;
        w.btnSaveCfgClick();
    };
    views.about = [this](TfmAbout& w) {
        answers_.Note("window:TfmAbout");
        w.FormShow();
        w.Timer1Timer();
        w.OkBtnClick();
    };
    views.errorLog = [this](TFmScaErr& w) {
        answers_.Note("window:TFmScaErr");
        w.FormShow();
        // The log and BitBtn1's state are kept before any click, so a test sees what the window
        // showed.
        errorLog = w.RichEdit1.lines;
        errorLogOk = w.BitBtn1.enabled;
        // A window that FormShow already closed gets no click.
        if (w.Closed()) return;
        // BitBtn1 is clicked when enabled; otherwise BitBtn2 is the way out.
        if (w.BitBtn1.enabled) w.BitBtn1Click();
        else w.BitBtn2Click();
    };
    views.fileExists = [this](TForm2& w) {
        answers_.Note("window:TForm2");
        w.FormShow();
        w.BitBtn1Click();
    };
    views.textureFolder = [this](TSelDir& w) {
        answers_.Note("window:TSelDir");
        w.FormShow();
        w.BitBtn2Click();
    };
    views.pickDirectory = [this](TPickDirectory& w) {
        answers_.Note("window:TPickDirectory");
        // The directory picker is cancelled without being shown.
        w.CancelBtnClick();
    };
    return views;
}

}  // namespace quorvel::win32::test
