// A folder tree as the folder dialogs show it: the folders from the root
// down to the current one (open), then the current folder's subfolders
// (closed), each indented by its depth and drawn with its folder. A double
// click or Return on a line moves the tree there.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/folder_tree.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

class FolderList {
public:
    // A list box in `parent`, named `name` in the window's bindings.
    FolderList(ViewWindow& window, HWND parent, const char* name, std::function<void(const std::string&)> moveTo);

    void Show(const FolderTree& tree);
    HWND Handle() const { return list_; }
    // The path a line stands for.
    const std::string& PathAt(int line) const;

private:
    void Draw(const DRAWITEMSTRUCT& item) const;
    void Activate(int line);

    ViewWindow& window_;
    HWND list_;
    std::function<void(const std::string&)> moveTo_;
    std::vector<FolderListEntry> entries_;
    std::string shownKey_;
};

}  // namespace quorvel::win32
