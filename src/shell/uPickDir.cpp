/*
 * Runs the folder picker. After each move of the tree, the window brings Edit1 and the drive list
 * back in step through ShowTreeFolder. PickDirectoryDialog creates a fresh window for each
 * Execute, points its tree at resultPath and shows it modally. It copies the chosen text back only
 * when the window was closed with OK.
 */
#include "shell/uPickDir.hpp"

#include <utility>

#include "shell/ports.hpp"
#include "shell/shell_ui.hpp"

namespace quorvel {

TPickDirectory::TPickDirectory(HelpPort& help, std::string helpFile) : help_(help), helpFile_(std::move(helpFile)) {
    caption = "Pick Directory Dialog";
    width = 320;
    height = 340;
    OkBtn.caption = "OK";
    OkBtn.isDefault = true;
    CancelBtn.caption = "Cancel";
    CancelBtn.isCancel = true;
    HelpBtn.caption = "&Help";
    // The tree starts at the current folder; Execute then tries to move it to the caller's path,
    // and this starting folder stays if that move fails.
    DirectoryListBox1.MoveTo(CurrentFolder());
}

void TPickDirectory::ShowTreeFolder() {
    Edit1.text = DirectoryListBox1.folder;
    DriveComboBox1.itemIndex = DriveIndexOf(DirectoryListBox1, DriveComboBox1.items);
}

void TPickDirectory::FormShow() {
    modalResult = ModalResult::None;
    DriveComboBox1.items = DriveItems();
    ShowTreeFolder();
}

void TPickDirectory::DirectoryListBox1Change(const std::string& folder) {
    DirectoryListBox1.MoveTo(folder);
    ShowTreeFolder();
}

void TPickDirectory::DriveComboBox1Change(int index) {
    // An index outside the list, such as -1 for no selection, is ignored.
    if (index < 0 || index >= static_cast<int>(DriveComboBox1.items.size())) return;
    DirectoryListBox1.MoveTo(DriveComboBox1.items[static_cast<std::size_t>(index)]);
    ShowTreeFolder();
}

void TPickDirectory::Edit1KeyEnter() {
    // A folder that does not exist is refused: the text stays as typed.
    if (DirectoryListBox1.MoveTo(Edit1.text)) ShowTreeFolder();
}

void TPickDirectory::OkBtnClick() {
    // OK takes Edit1's text, which may be a typed folder the tree refused, not only the tree's own
    // folder.
    resultPath = Edit1.text;
    modalResult = ModalResult::Ok;
}

// Its help context names no topic: the contents of the program's help are
// the nearest page that explains the folders.
void TPickDirectory::HelpBtnClick() {
    if (helpContext > 0) help_.ShowTopic(helpFile_, helpContext);
    else help_.ShowContents(helpFile_);
}

PickDirectoryDialog::PickDirectoryDialog(ShellUi& ui, HelpPort& help, std::string helpFile)
    : ui_(ui), help_(help), helpFile_(std::move(helpFile)) {}

bool PickDirectoryDialog::Execute() {
    TPickDirectory window(help_, helpFile_);
    window.resultPath = resultPath;
    window.DirectoryListBox1.MoveTo(resultPath);
    if (owner) {
        // For example, an owner at left 100 with width 351 puts the 320-wide picker at 100 + 175 -
        // 160 = 115.
        window.left = owner->left + owner->width / 2 - window.width / 2;
        window.top = owner->top + owner->height / 2 - window.height / 2;
    }
    ui_.ShowModal(window);
    // Any close other than OK leaves resultPath as the caller set it.
    if (window.modalResult != ModalResult::Ok) return false;
    resultPath = window.resultPath;
    return true;
}

}  // namespace quorvel
