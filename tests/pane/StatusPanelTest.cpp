#include "pane/StatusPanel.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/Format.h"
#include "imaging/SmallIcons.h"
#include "pane/PaneSelection.h"
#include "platform/controls/BarItem.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ToolBar.h"
#include "services/Services.h"
#include "services/TextTable.h"

using namespace std::chrono_literals;

namespace {
using Link = StatusPanel::Link;

class StatusPanelTest : public SelectionTest {
protected:
    StatusPanelTest() {
        dir = folder.makeFolder(L"work");
        folder.writeFile(L"work\\" + ampersandName, std::string(2048, 'a'));
        folder.writeFile(L"work\\" + emojiName, "e");
        folder.makeFolder(L"work\\sub");
    }
    const StatusPanel& panel() const { return pane->statusPanel(); }
    std::wstring countText(int count) const {
        return fillFormat(texts().txtFilesSelectedFmt(), {std::to_wstring(count)});
    }
    // The tick has shown this many selected.
    bool ticked(int count) {
        return guitest::pumpUntil([&] { return panel().countLabel().caption == countText(count); }, 2s);
    }
    // A click on the item's name, as the mouse gives it.
    void click(const std::wstring& name) {
        const HWND lv = pane->list().listView();
        RECT r{};
        ListView_GetItemRect(lv, rowOf(name), &r, LVIR_LABEL);
        const LPARAM at = MAKELPARAM(r.left + 4, (r.top + r.bottom) / 2);
        SendMessageW(lv, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(lv, WM_LBUTTONUP, 0, at);
    }
    bool iconShown() const {
        return (GetWindowLongW(pane->controls().selectedIcon().handle(), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    std::wstring dir;
};

struct LinkLook {
    Link link;
    SmallIcons::Slot active, inactive;
};
constexpr LinkLook links[] = {
    {Link::Delete, SmallIcons::deleteLink, SmallIcons::deleteLinkOff},
    {Link::Copy, SmallIcons::copyLink, SmallIcons::copyLinkOff},
    {Link::Cut, SmallIcons::cutLink, SmallIcons::cutLinkOff},
    {Link::Paste, SmallIcons::pasteLink, SmallIcons::pasteLinkOff},
    {Link::Properties, SmallIcons::propertiesLink, SmallIcons::propertiesLinkOff},
};
}  // namespace

// Within a tick the links follow the selection: delete, copy and cut for any, properties for
// exactly one, paste for files on the clipboard; each shows its picture in colour when it can act.
TEST_F(StatusPanelTest, LinksFollowTheSelectionOnTheTick) {
    openAt(dir);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    // Another program may have left files on the clipboard before.
    ASSERT_TRUE(guitest::pumpUntil([&] { return !panel().link(Link::Paste).enabled; }, 2s));
    struct Case {
        std::vector<std::wstring> selected;
        bool deleteCopyCut, properties;
    } cases[] = {
        {{}, false, false},
        {{ampersandName}, true, true},
        {{ampersandName, L"sub"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.size());
        selectOnly(c.selected);
        ASSERT_TRUE(ticked(int(c.selected.size())));
        for (const LinkLook& look : links) {
            const bool enabled = look.link == Link::Paste        ? false
                                 : look.link == Link::Properties ? c.properties
                                                                 : c.deleteCopyCut;
            const BarItem& item = panel().link(look.link);
            EXPECT_EQ(item.enabled, enabled) << item.caption;
            EXPECT_EQ(item.imageIndex, enabled ? look.active : look.inactive) << item.caption;
        }
    }
    pane->statusPanel().link(Link::Copy).onClick();
    EXPECT_TRUE(guitest::pumpUntil([&] { return panel().link(Link::Paste).enabled; }, 2s));
    EXPECT_EQ(panel().link(Link::Paste).imageIndex, SmallIcons::pasteLink);
    EXPECT_EQ(panel().link(Link::Delete).caption, texts().txtDelete());
}

// A mouse-up shows the one selected item's name, type with size (none for a folder) and date at
// once; a selection made otherwise (the keys) shows them on the tick, and nothing selected
// blanks them.
TEST_F(StatusPanelTest, TheChosenItemsFactsFollowTheMouseAndGoWithTheSelection) {
    FolderPane& p = openAt(dir);
    EXPECT_EQ(panel().nameLabel().caption, L"");
    EXPECT_FALSE(iconShown());
    ShellList& list = p.list();

    click(ampersandName);
    const int row = rowOf(ampersandName);
    ASSERT_EQ(list.selectedCount(), 1);
    EXPECT_EQ(panel().nameLabel().caption, ampersandName);
    EXPECT_EQ(panel().typeLabel().caption, list.typeText(row) + L"  ,  " + list.sizeText(row));
    EXPECT_EQ(panel().modifiedLabel().caption, L"修改时间: " + list.modifiedText(row));
    EXPECT_TRUE(iconShown());
    EXPECT_TRUE(panel().nameLabel().bold);

    click(L"sub");
    EXPECT_EQ(panel().nameLabel().caption, L"sub");
    EXPECT_EQ(panel().typeLabel().caption, list.typeText(rowOf(L"sub"))) << "a folder has no size";

    // Two selected: the facts stay; one chosen with the keys: its facts follow.
    selectOnly({emojiName, ampersandName});
    ASSERT_TRUE(ticked(2));
    EXPECT_EQ(panel().nameLabel().caption, L"sub");
    click(ampersandName);  // the click selects it alone
    selectOnly({emojiName});
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel().nameLabel().caption == emojiName; }, 2s));
    EXPECT_EQ(panel().typeLabel().caption, list.typeText(rowOf(emojiName)) + L"  ,  " + list.sizeText(rowOf(emojiName)));

    selectOnly({});
    ASSERT_TRUE(ticked(0));
    EXPECT_EQ(panel().nameLabel().caption, L"");
    EXPECT_EQ(panel().typeLabel().caption, L"");
    EXPECT_EQ(panel().modifiedLabel().caption, L"");
    EXPECT_FALSE(iconShown());
    EXPECT_TRUE(reportedErrors.empty());
}

// A mouse-up drops from the operable selection what is no longer selected.
TEST_F(StatusPanelTest, AMouseUpPrunesTheSelection) {
    FolderPane& p = openAt(dir);
    selectOnly({emojiName, ampersandName});
    ASSERT_EQ(p.selectedItems().size(), 2u);
    click(L"sub");
    ASSERT_EQ(p.selectedItems().size(), 1u);
    EXPECT_EQ(p.selectedItems()[0].path, withTrailingBackslash(p.list().path()) + L"sub");
}

// Where the folder has no path, paste and the save-to-quick-launch button cannot act.
TEST_F(StatusPanelTest, AFolderWithoutAPathGreysPasteAndSaving) {
    FolderPane& p = openAt(dir);
    selectOnly({ampersandName});
    p.statusPanel().link(StatusPanel::Link::Copy).onClick();
    const ToolBar& tools = p.controls().toolsBar();
    auto saveButton = [&]() -> const BarItem& {
        for (int i = 0; i < tools.itemCount(); ++i)
            if (tools.item(i).caption == texts().txtSaveFolderAsShortcut()) return tools.item(i);
        throw std::runtime_error("no save button");
    };
    ASSERT_TRUE(guitest::pumpUntil([&] { return panel().link(Link::Paste).enabled && saveButton().enabled; }, 2s));
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    const IdList computer(drives);
    p.list().setIdList(computer.get());
    waitListed(p.list());
    EXPECT_TRUE(guitest::pumpUntil([&] { return !panel().link(Link::Paste).enabled && !saveButton().enabled; }, 2s));
}

// What the panel looks like with an item chosen and two selected.
TEST_F(StatusPanelTest, ScreenshotWithASelection) {
    FolderPane& p = openAt(dir);
    click(ampersandName);
    ListView_SetItemState(p.list().listView(), rowOf(emojiName), LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(ticked(2));
    guitest::pumpQueue();
    EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(p.handle(), L"status-panel-selection")), 2);
    EXPECT_TRUE(reportedErrors.empty());
}
