#include "gui/folder_list.hpp"

#include <QApplication>
#include <QStyle>

#include <utility>
#include <vector>

#include "common/platform.hpp"
#include "gui/form_binding.hpp"

namespace quorvel::gui {

namespace {

// The folders from the root down to `folder`, each as its full path.
std::vector<std::string> Ancestors(const std::string& folder) {
    std::vector<std::string> paths;
    const std::string root = FolderTree{folder, {}}.Root();
    paths.push_back(root.empty() ? folder : root);
    for (std::size_t pos = root.size(); pos < folder.size();) {
        std::size_t next = pos;
        while (next < folder.size() && !IsPathSeparator(folder[next])) ++next;
        if (next > pos) paths.push_back(folder.substr(0, next));
        pos = next + 1;
    }
    return paths;
}

}  // namespace

FolderList::FolderList(QWidget* parent, const char* name, std::function<void(const std::string&)> moveTo)
    : QListWidget(parent) {
    setObjectName(name);
    connect(this, &QListWidget::itemActivated, this, [moveTo](QListWidgetItem* item) {
        moveTo(FromQt(item->data(Qt::UserRole).toString()));
    });
}

void FolderList::Show(const FolderTree& tree) {
    std::string key = tree.folder;
    for (const auto& s : tree.subfolders) key += '\n' + s;
    if (key == shownFolder_) return;
    shownFolder_ = key;
    clear();
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const auto ancestors = Ancestors(tree.folder);
    int depth = 0;
    for (const auto& path : ancestors) {
        std::string name = depth == 0 ? path : FileNameOf(path);
        auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + ToQt(name), this);
        item->setData(Qt::UserRole, ToQt(path));
        ++depth;
    }
    setCurrentRow(count() - 1);
    for (const auto& sub : tree.subfolders) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + ToQt(sub), this);
        item->setData(Qt::UserRole, ToQt(WithTrailingSeparator(tree.folder) + sub));
    }
}

}  // namespace quorvel::gui
