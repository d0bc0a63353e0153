// Scripted stand-ins for the shell's ports: the user at the windows, a
// timer ticked by hand, a launcher that only records, a settings store and
// a registry in memory, a help viewer that records.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "library/checker/travik_presenter.hpp"
#include "scripted_ui.hpp"
#include "shell/ports.hpp"
#include "shell/shell_ui.hpp"

namespace quorvel {

// The user at the shell's windows. A window is shown by calling its
// FormShow, then the script for its kind; a script that leaves it open
// closes it the other way (CloseOtherwise). The defaults: the about box
// waits for its timer and is closed with OK; the error log is accepted
// when OK is enabled, else aborted; "File Exists" overwrites; the texture
// folder, the folder picker and the configuration window are cancelled.
class ScriptedShellUi : public Scripted<ShellUi> {
public:
    ScriptedShellUi();

    std::function<void(TfrmConfig&)> onConfig;
    std::function<void(TfmAbout&)> onAbout;
    std::function<void(TFmScaErr&)> onErrorLog;
    std::function<void(TForm2&)> onFileExists;
    std::function<void(TSelDir&)> onTextureFolder;
    std::function<void(TPickDirectory&)> onPickDirectory;
    std::function<void()> onRepaint;
    int repaints = 0;

    void ShowModal(TfrmConfig& w) override;
    void ShowModal(TfmAbout& w) override;
    void ShowModal(TFmScaErr& w) override;
    void ShowModal(TForm2& w) override;
    void ShowModal(TSelDir& w) override;
    void ShowModal(TPickDirectory& w) override;
    void Repaint() override;
};

class ManualTimer : public TimerPort {
public:
    bool running = false;
    int interval = 0;
    int starts = 0;
    void Start(int intervalMs, std::function<void()> tick) override;
    void Stop() override { running = false; }
    // One tick, when the timer runs; false when it does not.
    bool Tick();

private:
    std::function<void()> tick_;
};

class RecordingLauncher : public ProcessLauncher {
public:
    std::vector<ProgramStart> starts;
    bool result = true;
    std::string reason = "it would not start";  // when result is false
    StartResult Start(const ProgramStart& start) override {
        starts.push_back(start);
        return {result, result ? std::string() : reason};
    }
};

class MemoryStore : public SettingsStore {
public:
    std::map<std::string, std::map<std::string, std::string>> keys;
    bool failCreate = false, failRead = false, failWrite = false;
    int writes = 0;
    bool CreateKey(const std::string& key) override;
    StoreValue ReadString(const std::string& key, const std::string& name) override;
    bool WriteString(const std::string& key, const std::string& name, const std::string& value) override;
    std::string Where(const std::string& key, const std::string& name) override { return key + " " + name; }
};

// Keys to values; LocalFolder keeps a folder as written (with the
// separator), unless listed in `unreachable`.
class MapRegistry : public RegistryReader {
public:
    std::map<std::string, std::map<std::string, RegistryString>> keys;
    std::vector<std::string> unreachable;
    bool KeyExists(const std::string& key) override { return keys.count(key) > 0; }
    RegistryString ReadString(const std::string& key, const std::string& name) override;
    std::optional<std::string> LocalFolder(const std::string& registryFolder) override;
    std::vector<std::pair<std::string, std::string>> LaunchEnvironment() override { return {{"WINEPREFIX", "/p"}}; }
};

class RecordingHelp : public HelpPort {
public:
    std::vector<std::string> calls;  // "contents FILE" or "topic FILE N"
    void ShowContents(const std::string& helpFile) override { calls.push_back("contents " + helpFile); }
    void ShowTopic(const std::string& helpFile, int context) override {
        calls.push_back("topic " + helpFile + " " + std::to_string(context));
    }
};

// The checker's window as a user closes it at once with its exit button.
class ClosingPresenter : public travik::TravikPresenter {
public:
    int shown = 0;
    void ShowModal(travik::TTravikForm& form) override;
};

// Tolvane as the tests bind it: the assembler from the library file, the
// checker in this process with a presenter the test watches.
class PresenterTolvane : public TolvaneBinding {
public:
    PresenterTolvane(travik::TravikPresenter& presenter, UiPort& ui) : presenter_(presenter), ui_(ui) {}
    Call WriteBgl1(const std::string& libraryPath, const std::string& sourcePath) override;
    bool CheckMdl(const std::string& libraryPath, const std::string& modelPath) override;
    std::vector<std::string> checkedWith;  // the library paths the checker was asked through

private:
    travik::TravikPresenter& presenter_;
    UiPort& ui_;
};

}  // namespace quorvel
