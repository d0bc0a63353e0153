// The main window's start-up and its settings: the folders of the settings
// file, the editor of the settings store, the configuration window.
#include "common/platform.hpp"
#include "shell/Unit1.hpp"
#include "shell/assemblers.hpp"
#include "shell/uConfig.hpp"

namespace quorvel {

// The settings file's read and save paths are placed before ReadSettingsNow reads
// settings.settingsFile, and the editor step runs only after the settings have been read.
void TForm1::FormShow() {
    height = 470;
    // The window is centred on the screen with its height fixed first; for a screen 1080 high, top
    // = 540 - 470 / 2 = 305.
    top = environment_.screenHeight / 2 - height / 2;
    left = environment_.screenWidth / 2 - width / 2;
    settings.programDir = FolderSetting(FolderOf(environment_.programPath));
    PCon1.activePageIndex = 0;
    // A writability given by the environment takes precedence over probing the folder itself.
    bool writable = environment_.programDirWritable.value_or(FolderIsWritable(settings.programDir));
    // Reading and saving keep separate paths, so the file may be read from one place and saved to
    // another.
    SettingsFilePlace place = PlaceSettingsFile(settings.programDir, environment_.userConfigDir, writable);
    settings.settingsFile = place.readPath;
    settings.settingsFileToSave = place.savePath;
    DetectSimulatorsNow();
    ReadSettingsNow();
    PickAssemblerNow();
    LoadEditorPath();
    rgAsmblr.enabled = rbMulti.enabled = rbMacro.enabled = true;
    ShowAbout();
    visible = true;
}

void TForm1::ReadSettingsNow() {
    SettingsFileContent content = ReadSettingsFile(settings.settingsFile);
    // Missing and Invalid both lead to the empty configuration window. The labels are then set
    // there, and only if that window closes with Ok.
    switch (content.status) {
        case SettingsFileContent::Status::Missing:
        case SettingsFileContent::Status::Invalid: RunFirstConfiguration(); return;
        // The labels keep whatever they showed before the read.
        case SettingsFileContent::Status::Failed:
            // The start-up goes on with the folders it has (none).
            ports_.ui.ShowMessage(MessageKind::Error, content.error, MessageButtons::Ok);
            return;
        case SettingsFileContent::Status::Read: break;
    }
    // Only a file read in full reaches here and replaces both folders.
    settings.assemblerDir = content.assemblerDir;
    ASMPathlbl.caption = settings.assemblerDir;
    settings.sourceDir = content.sourceDir;
    ScePathlbl.caption = settings.sourceDir;
}

void TForm1::RunFirstConfiguration() {
    // The fields open empty, because there are no folders to show yet.
    ShowConfiguration(false);
    PickAssemblerNow();
}

void TForm1::ShowConfiguration(bool filled) {
    TfrmConfig config(settings, ports_.ui, ports_.help, HelpPath(kQuorvelHelpFile));
    config.PlaceOver(top, left, width);
    if (filled) {
        config.AsmDir.text = settings.assemblerDir;
        config.SourceDir.text = settings.sourceDir;
    }
    ports_.ui.ShowModal(config);
    // Any result other than Ok leaves the labels as they were. The settings may still hold what
    // the window wrote into them.
    if (config.modalResult != ModalResult::Ok) return;
    ASMPathlbl.caption = settings.assemblerDir;
    ScePathlbl.caption = settings.sourceDir;
}

FileDialogRequest TForm1::EditorDialog() const {
    FileDialogRequest dialog;
    dialog.title = kEditorTitle;
    dialog.filter = kModelDialogFilter;
#ifndef _WIN32
    // Programs here have no ".exe": the entry's pattern takes every file.
    dialog.filter.replace(dialog.filter.rfind("|*.exe"), 6, "|*");
#endif
    dialog.filterIndex = kProgramFilterIndex;
    dialog.helpButton = true;
    return dialog;
}

void TForm1::LoadEditorPath() {
    SettingsStore& store = ports_.store;
    // If the key cannot be created, nothing is read or asked, and the label shows the editor path
    // already held.
    if (store.CreateKey(kEditorKey)) {
        StoreValue stored = store.ReadString(kEditorKey, kEditorValueName);
        if (stored.status == StoreStatus::Found) {
            settings.editorPath = stored.text;
        } else if (stored.status == StoreStatus::Missing) {
            settings.editorPath.clear();
            // The dialog reopens until a non-empty file is chosen; cancelling only shows the error
            // and asks again.
            while (settings.editorPath.empty()) {
                FileDialogRequest dialog = EditorDialog();
                dialog.initialDir = settings.programDir;
                auto chosen = ports_.ui.AskOpenFile(dialog);
                if (chosen && !chosen->empty()) {
                    settings.editorPath = *chosen;
                    store.WriteString(kEditorKey, kEditorValueName, *chosen);
                } else {
                    ports_.ui.ShowMessage(MessageKind::Error, kMustSelectEditor, MessageButtons::Ok);
                }
            }
        }
        // A store that fails ends the step silently, with what was read.
    }
    // The label is set on every path through this method, including a failed store.
    EDPathlbl.caption = settings.editorPath;
}

void TForm1::UpdateConfigFile1Click() {
    FileDialogRequest dialog = EditorDialog();
    dialog.initialName = settings.editorPath;
    // The dialog opens in the current editor's folder, with that editor already named.
    dialog.initialDir = FolderOf(settings.editorPath);
    auto chosen = ports_.ui.AskOpenFile(dialog);
    // A cancelled, empty or unchanged choice writes nothing, but the configuration window still
    // follows.
    if (chosen && !chosen->empty() && *chosen != settings.editorPath) {
        settings.editorPath = *chosen;
        if (!ports_.store.WriteString(kEditorKey, kEditorValueName, *chosen))
            ports_.ui.ShowMessage(MessageKind::Error, kErrorSavingEditor, MessageButtons::Ok);
        EDPathlbl.caption = settings.editorPath;
    }
    // This time the fields open filled with the current folders.
    ShowConfiguration(true);
    PickAssemblerNow();
}

}  // namespace quorvel
