/*
 * Shows a FolderTree in a list widget. The list is rebuilt only when the tree's folder or its
 * subfolders differ from what was last shown. Each item keeps its folder's path under
 * Qt::UserRole, and activating an item hands that path to moveTo.
 */
#include "gui/folder_list.hpp"

#include <QApplication>
#include <QStyle>

#include <utility>

#include "gui/form_binding.hpp"

namespace quorvel::gui {

FolderList::FolderList(QWidget* parent, const char* name, std::function<void(const std::string&)> moveTo)
    : QListWidget(parent) {
    setObjectName(name);
    connect(this, &QListWidget::itemActivated, this, [moveTo](QListWidgetItem* item) {
        moveTo(FromQt(item->data(Qt::UserRole).toString()));
    });
}

void FolderList::Show(const FolderTree& tree) {
    // The key joins the folder and its subfolders with newlines, so a change to either one
    // rebuilds the list. An equal key returns early, which keeps the current selection and scroll
    // position.
    std::string key = tree.folder;
    for (const auto& s : tree.subfolders) key += '\n' + s;
    if (key == shownFolder_) return;
    shownFolder_ = key;
    clear();
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    for (const FolderListEntry& entry : FolderListEntries(tree)) {
        // Each depth level indents the entry by two spaces. The open entry gets the open-folder
        // icon and becomes the current row.
        auto* item = new QListWidgetItem(entry.open ? open : closed, QString(entry.depth * 2, ' ') + ToQt(entry.name), this);
        item->setData(Qt::UserRole, ToQt(entry.path));
        if (entry.open) setCurrentRow(count() - 1);
    }
}

}  // namespace quorvel::gui
