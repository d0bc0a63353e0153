// uSelDir: the texture-folder window, TSelDir, with which the user points
// the night-texture search at the aircraft's texture folder. It lives for
// the whole run, so its tree keeps the folder last shown.
#pragma once

#include <optional>
#include <string>

#include "common/ui_port.hpp"
#include "shell/controls.hpp"
#include "shell/folder_tree.hpp"

namespace quorvel {

class ShellUi;

inline constexpr const char* kTextureFileMask = "*.?af;*.bmp";

class TSelDir : public TFormBase {
public:
    TSelDir();

    TLabel lblDrive;
    TComboBox cbDrive;
    TLabel lblFolder;
    FolderTree lbDir;
    TLabel lblFiles;
    TListBox lbFile;  // the folder's files that match kTextureFileMask
    TButton BitBtn1;  // "Accept Folder": OK
    TButton BitBtn2;  // "No Txtr Chk": Cancel

    void PlaceOver(int mainTop, int mainLeft);
    void FormShow();
    void cbDriveChange(int index);
    // The tree was moved to `folder` (a subfolder opened, or one higher up).
    void lbDirChange(const std::string& folder);
    void BitBtn1Click() { modalResult = ModalResult::Ok; }
    void BitBtn2Click() { modalResult = ModalResult::Cancel; }
    void CloseOtherwise() { modalResult = ModalResult::Cancel; }

private:
    void ListFiles();
};

// The folder question of the night-texture search, as this window asks it:
// its caption and starting folder from the request, placed over the main
// window. The chosen folder without a final separator; nothing on Cancel.
std::optional<std::string> AskTextureFolder(TSelDir& window, ShellUi& ui, const FileDialogRequest& request,
                                            int mainTop, int mainLeft);

}  // namespace quorvel
