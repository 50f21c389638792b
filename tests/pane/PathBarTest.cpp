#include "pane/PathBar.h"

#include <gtest/gtest.h>

#include "pane/FakePaneHost.h"

using PathBarTest = PaneTest;

namespace {
std::vector<int> shownSegments(const PathBar& bar) {
    std::vector<int> shown;
    for (int i = 0; i < PathBar::maxPathSegments; ++i)
        if (bar.segment(i).visible) shown.push_back(i);
    return shown;
}
}  // namespace

// As a breadcrumb does: when the bar is too narrow the first folders make room for the last,
// and they come back when it is wide again.
TEST_F(PathBarTest, ANarrowBarDropsTheFirstFoldersFirst) {
    const std::wstring deep = folder.makeFolder(L"一\\二\\三\\四\\五");
    FolderPane& p = make();
    p.openFolder(deep);
    MoveWindow(sheet.handle(), 0, 0, 1440, 700, TRUE);
    p.fitToParent();
    const PathBar& bar = p.pathBar();
    int used = 0;
    while (used < PathBar::maxPathSegments && !bar.segmentTarget(used).empty()) ++used;
    ASSERT_GT(used, 5);
    const std::vector<int> wide = shownSegments(bar);
    ASSERT_EQ(int(wide.size()), used) << "all fit";

    MoveWindow(sheet.handle(), 0, 0, 450, 500, TRUE);
    p.fitToParent();
    const std::vector<int> narrow = shownSegments(bar);
    ASSERT_FALSE(narrow.empty());
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_EQ(narrow.back(), used - 1) << "the folder shown stays";
    for (std::size_t k = 1; k < narrow.size(); ++k) EXPECT_EQ(narrow[k], narrow[k - 1] + 1) << "no gaps";

    MoveWindow(sheet.handle(), 0, 0, 1440, 700, TRUE);
    p.fitToParent();
    EXPECT_EQ(shownSegments(bar), wide);
}

// A virtual folder has no path to split: the tree's node is the root, and no folder follows.
TEST_F(PathBarTest, AVirtualFolderIsItsOwnRoot) {
    FolderPane& p = make();
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    p.list().setIdList(computer.get());
    const PathBar& bar = p.pathBar();
    EXPECT_EQ(bar.rootNode(), p.folderTree().computerNode());
    EXPECT_EQ(bar.rootButton().caption, fileutil::specialFolderDisplayName(CSIDL_DRIVES));
    EXPECT_TRUE(shownSegments(bar).empty());
    EXPECT_TRUE(bar.pathFolders().empty());
}
