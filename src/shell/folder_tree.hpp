// The drive list and folder tree that the two folder dialogs show: the
// current folder and the folders in it.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

struct FolderTree {
    std::string folder;                   // the current folder; no final separator but on a root
    std::vector<std::string> subfolders;  // the names of the folders in it, sorted

    // Moves to an existing folder and lists its subfolders; false, and no
    // change, when there is no such folder.
    bool MoveTo(const std::string& path);
    // Moves to the folder that holds the current one.
    bool MoveUp();
    // Moves into one of the subfolders.
    bool Enter(const std::string& subfolder);
    // The root the current folder is on ("C:\", "/").
    std::string Root() const;
};

// One line of a folder list as the folder dialogs show it: the folders from
// the root down to the current one (open), then the current folder's
// subfolders (closed), each indented by its depth.
struct FolderListEntry {
    std::string name;  // as shown: the root's whole path, else the folder's own name
    std::string path;  // where choosing the line moves the tree
    int depth = 0;
    bool open = false;  // on the way down to the current folder, or the current one
};
std::vector<FolderListEntry> FolderListEntries(const FolderTree& tree);

// The drives of the drive list, and the index of the tree's own in it.
std::vector<std::string> DriveItems();
int DriveIndexOf(const FolderTree& tree, const std::vector<std::string>& drives);

// The process's current folder.
std::string CurrentFolder();

}  // namespace quorvel
