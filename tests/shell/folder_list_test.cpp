// The lines the folder dialogs' folder list shows for a tree: the way down
// from the root, open, then the current folder's subfolders, each line
// moving the tree to its own path.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.hpp"
#include "shell/folder_tree.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(FolderList, ShowsTheWayDownThenTheSubfolders) {
    const fs::path dir = fs::temp_directory_path() / "quorvel_folder_list";
    fs::remove_all(dir);
    fs::create_directories(dir / "model" / "texture");
    fs::create_directories(dir / "model" / "Panel");
    FolderTree tree;
    ASSERT_TRUE(tree.MoveTo(PathText(dir / "model")));

    const auto entries = FolderListEntries(tree);
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries.front().name, tree.Root());
    EXPECT_EQ(entries.front().path, tree.Root());
    // Each open line is one level deeper and names its own folder; the last
    // open one is the current folder.
    std::size_t open = 0;
    while (open < entries.size() && entries[open].open) {
        EXPECT_EQ(entries[open].depth, static_cast<int>(open));
        if (open > 0) EXPECT_EQ(entries[open].name, FileNameOf(entries[open].path));
        ++open;
    }
    ASSERT_EQ(open, entries.size() - 2);
    EXPECT_EQ(entries[open - 1].path, tree.folder);
    struct Expected {
        const char* name;
    } subs[] = {{"Panel"}, {"texture"}};  // sorted without regard to case
    for (std::size_t i = 0; i < std::size(subs); ++i) {
        const FolderListEntry& e = entries[open + i];
        EXPECT_EQ(e.name, subs[i].name);
        EXPECT_EQ(e.depth, static_cast<int>(open));
        EXPECT_FALSE(e.open);
        FolderTree moved = tree;
        EXPECT_TRUE(moved.MoveTo(e.path)) << e.path;
        EXPECT_EQ(moved.folder, PathText(dir / "model" / subs[i].name));
    }

    // At a root: the root alone, open, then its folders.
    FolderTree atRoot;
    ASSERT_TRUE(atRoot.MoveTo(tree.Root()));
    const auto rootEntries = FolderListEntries(atRoot);
    ASSERT_EQ(rootEntries.size(), 1 + atRoot.subfolders.size());
    EXPECT_TRUE(rootEntries[0].open);
    for (std::size_t i = 1; i < rootEntries.size(); ++i) EXPECT_EQ(rootEntries[i].depth, 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
