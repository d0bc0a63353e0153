/*
 * Implements the scripted user for the shell's modal windows, plus a hand-driven timer, an
 * in-memory settings store and registry, and the checker binding the tests watch. Every ShowModal
 * goes through Show, which adds "window: CAPTION" to the shared events record, calls FormShow,
 * runs the script for that window kind, then closes any window still open through CloseOtherwise.
 * The constructor sets default scripts for the about box, the error log and "File Exists"; the
 * other scripts start empty. Store and registry answer Missing for an absent key or name.
 */
#include "scripted_shell.hpp"

#include <stdexcept>

#include "common/platform.hpp"
#include "library/checker/travik.hpp"
#include "shell/system_ports.hpp"
#include "shell/UScaErr.hpp"
#include "shell/Unit2.hpp"
#include "shell/uAbout.hpp"
#include "shell/uConfig.hpp"
#include "shell/uPickDir.hpp"
#include "shell/uSelDir.hpp"

namespace quorvel {

namespace {

template <typename Window, typename Script>
void Show(ScriptedAnswers& record, Window& w, const Script& script) {
    record.events.push_back("window: " + w.caption);
    w.FormShow();
    // The script runs only if FormShow left the window open and a script is set; an empty
    // std::function tests false.
    if (!w.Closed() && script) script(w);
    // Each ShowModal therefore returns with the window closed, whatever the script did or skipped.
    if (!w.Closed()) w.CloseOtherwise();
}

}  // namespace

ScriptedShellUi::ScriptedShellUi() {
    // The default about script fires the timer once before pressing OK.
    onAbout = [](TfmAbout& w) {
        w.Timer1Timer();
        w.OkBtnClick();
    };
    onErrorLog = [](TFmScaErr& w) {
        if (w.BitBtn1.enabled) w.BitBtn1Click();
        else w.BitBtn2Click();
    };
    onFileExists = [](TForm2& w) { w.BitBtn1Click(); };
}

void ScriptedShellUi::ShowModal(TfrmConfig& w) { Show(*this, w, onConfig); }
void ScriptedShellUi::ShowModal(TFmScaErr& w) { Show(*this, w, onErrorLog); }
void ScriptedShellUi::ShowModal(TForm2& w) { Show(*this, w, onFileExists); }
void ScriptedShellUi::ShowModal(TSelDir& w) { Show(*this, w, onTextureFolder); }
void ScriptedShellUi::ShowModal(TPickDirectory& w) { Show(*this, w, onPickDirectory); }

void ScriptedShellUi::ShowModal(TfmAbout& w) {
    Show(*this, w, onAbout);
    // Show has already tried CloseOtherwise, so this throws only when even that left the about box
    // open.
    if (!w.Closed()) throw std::logic_error("the about box was left open");
}

void ScriptedShellUi::Repaint() {
    ++repaints;
    if (onRepaint) onRepaint();
}

void ManualTimer::Start(int intervalMs, std::function<void()> tick) {
    running = true;
    interval = intervalMs;
    ++starts;
    tick_ = std::move(tick);
}

bool ManualTimer::Tick() {
    // After Stop, ticks do nothing and report false, which lets a test loop until the timer halts.
    if (!running) return false;
    // The copy keeps the running function alive if the tick calls Start, which replaces tick_.
    auto tick = tick_;  // the tick may start the timer anew
    tick();
    return true;
}

bool MemoryStore::CreateKey(const std::string& key) {
    // Each fail flag makes its own operation fail, for tests of error paths.
    if (failCreate) return false;
    // operator[] adds an empty key when absent; an existing key keeps its values.
    keys[key];
    return true;
}

StoreValue MemoryStore::ReadString(const std::string& key, const std::string& name) {
    if (failRead) return {StoreStatus::Failed, {}};
    auto k = keys.find(key);
    if (k == keys.end()) return {StoreStatus::Missing, {}};
    auto v = k->second.find(name);
    if (v == k->second.end()) return {StoreStatus::Missing, {}};
    return {StoreStatus::Found, v->second};
}

bool MemoryStore::WriteString(const std::string& key, const std::string& name, const std::string& value) {
    if (failWrite) return false;
    // Only successful writes are counted; a failed one leaves writes unchanged.
    ++writes;
    keys[key][name] = value;
    return true;
}

RegistryString MapRegistry::ReadString(const std::string& key, const std::string& name) {
    auto k = keys.find(key);
    if (k == keys.end()) return {RegistryStatus::Missing, {}};
    auto v = k->second.find(name);
    if (v == k->second.end()) return {RegistryStatus::Missing, {}};
    // The stored RegistryString is returned whole, with its own status.
    return v->second;
}

std::optional<std::string> MapRegistry::LocalFolder(const std::string& registryFolder) {
    // Matching is exact string equality against each listed folder.
    for (const auto& u : unreachable)
        if (u == registryFolder) return std::nullopt;
    return WithTrailingSeparator(registryFolder);
}

TolvaneBinding::Call PresenterTolvane::WriteBgl1(const std::string& libraryPath, const std::string& sourcePath) {
    // A fresh LibraryTolvane serves each call.
    return LibraryTolvane().WriteBgl1(libraryPath, sourcePath);
}

bool PresenterTolvane::CheckMdl(const std::string& libraryPath, const std::string& modelPath) {
    // The library path is only recorded; the check itself runs in this process through
    // travik::CheckModel.
    checkedWith.push_back(libraryPath);
    return travik::CheckModel(modelPath, presenter_, ui_);
}

void ClosingPresenter::ShowModal(travik::TTravikForm& form) {
    ++shown;
    // Each showing is counted, then closed at once with the exit button.
    form.FormShow();
    form.btnExitClick();
}

}  // namespace quorvel
