/*
 * A folder-choosing window for textures, with a drive list, a folder tree and a list of the
 * texture files in the shown folder. The constructor sets the captions and starts the tree at the
 * current folder. FormShow checks the tree's folder again, refills the drive list and relists the
 * files. Each drive or tree change keeps the drive list in step with the tree and relists.
 * AskTextureFolder sets the caption, position and starting folder, shows the window modally and
 * returns the tree's folder only when the window closes with Ok.
 */
#include "shell/uSelDir.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/platform.hpp"
#include "shell/file_names.hpp"
#include "shell/shell_ui.hpp"

namespace quorvel {

namespace fs = std::filesystem;

TSelDir::TSelDir() {
    caption = "Copy Texture Files To Folder- - - ";
    clientWidth = width = 257;
    clientHeight = height = 184;
    lblDrive.caption = "Drive";
    lblFolder.caption = "Folder ";
    lblFiles.caption = "Existing Textures in Folder";
    BitBtn1.caption = "Accept Folder";
    BitBtn2.caption = "No Txtr Chk";
    BitBtn2.isCancel = true;
    lbDir.MoveTo(CurrentFolder());
}

void TSelDir::PlaceOver(int mainTop, int mainLeft) {
    top = mainTop + 158;
    left = mainLeft - 3;
}

void TSelDir::FormShow() {
    modalResult = ModalResult::None;
    if (!lbDir.MoveTo(lbDir.folder)) lbDir.MoveTo(CurrentFolder());  // the folder may have gone meanwhile
    cbDrive.items = DriveItems();
    cbDrive.itemIndex = DriveIndexOf(lbDir, cbDrive.items);
    ListFiles();
}

void TSelDir::cbDriveChange(int index) {
    // An index outside the drive list, such as -1 when nothing is selected, changes nothing and
    // does not relist.
    if (index < 0 || index >= static_cast<int>(cbDrive.items.size())) return;
    // The selection moves only if the tree could go to that drive, so the list keeps showing the
    // drive the tree is still on; the files are relisted either way.
    if (lbDir.MoveTo(cbDrive.items[static_cast<std::size_t>(index)])) cbDrive.itemIndex = index;
    ListFiles();
}

void TSelDir::lbDirChange(const std::string& folder) {
    lbDir.MoveTo(folder);
    cbDrive.itemIndex = DriveIndexOf(lbDir, cbDrive.items);
    ListFiles();
}

void TSelDir::ListFiles() {
    lbFile.items.clear();
    std::error_code ec;
    // The error_code overloads mean an unreadable folder gives an empty list instead of throwing,
    // and the first failed step ends the listing.
    for (fs::directory_iterator it(NativePath(lbDir.folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        std::string name = PathText(it->path().filename());
        // An entry whose kind cannot be read counts as not a regular file and is left out; its
        // error is not reported.
        if (it->is_regular_file(kindError) && MatchesMask(name, kTextureFileMask)) lbFile.items.push_back(name);
    }
    // Sorted without regard to case, so "a.bmp" comes before "B.bmp".
    std::sort(lbFile.items.begin(), lbFile.items.end(),
              [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
}

std::optional<std::string> AskTextureFolder(TSelDir& window, ShellUi& ui, const FileDialogRequest& request,
                                            int mainTop, int mainLeft) {
    window.caption = request.title;
    window.PlaceOver(mainTop, mainLeft);
    window.lbDir.MoveTo(request.initialDir);  // a folder that is not there leaves the tree where it was
    ui.ShowModal(window);
    // Cancel, the second button or closing the window any other way all give nothing.
    if (window.modalResult != ModalResult::Ok) return std::nullopt;
    return window.lbDir.folder;
}

}  // namespace quorvel
