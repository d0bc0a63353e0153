// A folder tree as the folder dialogs show it: the folders from the root
// down to the current one, then the current folder's subfolders, each
// indented by its depth. Activating an entry (double click, Enter) moves
// the tree there.
#pragma once

#include <QListWidget>

#include <functional>
#include <string>

#include "shell/folder_tree.hpp"

namespace quorvel::gui {

class FolderList : public QListWidget {
public:
    FolderList(QWidget* parent, const char* name, std::function<void(const std::string&)> moveTo);
    void Show(const FolderTree& tree);

private:
    std::string shownFolder_;
};

}  // namespace quorvel::gui
