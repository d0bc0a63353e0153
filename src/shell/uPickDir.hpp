// The folder picker behind the configuration window's Browse buttons: the
// window TPickDirectory and the small component its callers create, fill
// with a path, execute and read.
#pragma once

#include <string>

#include "shell/controls.hpp"
#include "shell/folder_tree.hpp"

namespace quorvel {

class HelpPort;
class ShellUi;

class TPickDirectory : public TFormBase {
public:
    TPickDirectory(HelpPort& help, std::string helpFile);

    TEdit Edit1;  // the folder as text, editable
    TComboBox DriveComboBox1;
    FolderTree DirectoryListBox1;
    TButton OkBtn;
    TButton CancelBtn;
    TButton HelpBtn;
    int helpContext = 0;
    std::string resultPath;  // set by the caller; OK puts Edit1's text here

    void FormShow();
    // The tree was moved to `folder`.
    void DirectoryListBox1Change(const std::string& folder);
    void DriveComboBox1Change(int index);
    // Enter in Edit1: the tree moves to the typed folder when it exists.
    void Edit1KeyEnter();
    void OkBtnClick();
    void CancelBtnClick() { modalResult = ModalResult::Cancel; }
    void HelpBtnClick();
    void CloseOtherwise() { modalResult = ModalResult::Cancel; }

private:
    void ShowTreeFolder();

    HelpPort& help_;
    std::string helpFile_;
};

class PickDirectoryDialog {
public:
    PickDirectoryDialog(ShellUi& ui, HelpPort& help, std::string helpFile);

    std::string resultPath;
    // The calling window: the picker opens centred over it.
    const TFormBase* owner = nullptr;

    // Shows the picker with its tree at resultPath when that folder exists
    // (else at the current folder); true when closed with OK, resultPath
    // then being what the user chose or typed.
    bool Execute();

private:
    ShellUi& ui_;
    HelpPort& help_;
    std::string helpFile_;
};

}  // namespace quorvel
