#include "pane/HoverPreview.h"

#include <gtest/gtest.h>

#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/PreviewWindow.h"
#include "pane/FakePaneHost.h"
#include "platform/images/ImageFile.h"
#include "platform/win/WorkPool.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "support/ListProbes.h"
#include "support/PictureFiles.h"

using namespace std::chrono_literals;
using Switch = OptionSwitches::Switch;
using Content = PreviewWindow::Content;

namespace {
POINT middleOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
}  // namespace

// A pane on a folder of a picture, a text file and a folder of five entries, in the detail
// view, and the pointer moved over it as the mouse does.
class HoverPreviewTest : public PaneTest {
protected:
    HoverPreviewTest() {
        imageCompositor().loadFrames(folder.path());
        work = folder.makeFolder(L"work");
        PixelImage picture(320, 200, 0xFF2060C0);
        for (int y = 60; y < 140; ++y)
            for (int x = 100; x < 220; ++x) picture.at(x, y) = 0xFFF0C020;
        writeBmpFile(work + L"\\sunset.bmp", picture);
        folder.writeFile(L"work\\readme.txt", "hello");
        folder.makeFolder(L"work\\inside");
        for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"}) folder.writeFile(std::wstring(L"work\\inside\\") + name, "x");
        folder.makeFolder(L"work\\inside\\d1");
        folder.makeFolder(L"work\\inside\\d2");
        make();
        showFolder(list(), work);
        switches().set(Switch::ListTips, true);
    }

    ShellList& list() { return pane->list(); }
    PreviewWindow& preview() { return host.preview; }
    RECT part(const std::wstring& name, int code) {
        RECT r{code};
        SendMessageW(list().listView(), LVM_GETITEMRECT, WPARAM(rowOf(list(), name)), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // The pointer at the point of the list view, Shift held or not.
    void moveTo(POINT at, bool shift = false) {
        POINT screen = at;
        ClientToScreen(list().listView(), &screen);
        SetCursorPos(screen.x, screen.y);
        SendMessageW(list().listView(), WM_MOUSEMOVE, shift ? MK_SHIFT : 0, MAKELPARAM(at.x, at.y));
    }
    // The background work has brought what it learns of the item.
    bool arrived() {
        return guitest::pumpUntil([&] { return !preview().waiting(); }, 30s);
    }
    POINT windowPosition() {
        RECT r;
        GetWindowRect(preview().handle(), &r);
        return {r.left, r.top};
    }

    std::wstring work;
};

TEST_F(HoverPreviewTest, EachKindOfItemShowsItsPreviewBesideThePointer) {
    struct Case {
        const wchar_t* name;
        Content content;
        int height;
    };
    const Case cases[] = {
        {L"sunset.bmp", Content::picture, PreviewWindow::height},
        {L"inside", Content::folder, PreviewWindow::height},
        {L"readme.txt", Content::line, PreviewWindow::lineHeight},
    };
    for (const Case& c : cases) {
        const std::string what = testing::PrintToString(std::wstring(c.name));
        const POINT at = middleOf(part(c.name, LVIR_LABEL));
        moveTo(at);
        ASSERT_TRUE(preview().shown()) << what;
        EXPECT_EQ(preview().item(), work + L"\\" + c.name) << what;
        EXPECT_EQ(preview().content(), Content::line) << what << ": the line at once";
        ASSERT_TRUE(arrived()) << what;
        EXPECT_EQ(preview().content(), c.content) << what;
        RECT r;
        GetWindowRect(preview().handle(), &r);
        EXPECT_EQ(r.bottom - r.top, c.height) << what;
        POINT screen = at;
        ClientToScreen(list().listView(), &screen);
        EXPECT_EQ(windowPosition().x, screen.x + 12) << what;
        EXPECT_EQ(windowPosition().y, screen.y + 18) << what;
        EXPECT_NE(GetForegroundWindow(), preview().handle()) << what;
        guitest::pumpQueue();
        EXPECT_GT(guitest::distinctColours(guitest::saveScreenshot(
                      preview().handle(), L"hover-" + std::wstring(c.name))), 2) << what;
    }
    moveTo(middleOf(part(L"sunset.bmp", LVIR_LABEL)));
    ASSERT_TRUE(arrived());
    EXPECT_EQ(preview().caption(), list().sizeText(rowOf(list(), L"sunset.bmp")) + L" (320*200)");
    moveTo(middleOf(part(L"inside", LVIR_LABEL)));
    ASSERT_TRUE(arrived());
    EXPECT_EQ(preview().entries().size(), 5u);
    guitest::pumpQueue();
    guitest::saveScreenshot(sheet.handle(), L"hover-over-list");
    EXPECT_TRUE(reportedErrors.empty());
}

// Off the names, with the switch off and Shift up, the window goes.
TEST_F(HoverPreviewTest, ItShowsOnlyOverANameWhileTheSwitchIsOnOrShiftIsHeld) {
    const POINT label = middleOf(part(L"readme.txt", LVIR_LABEL));
    const POINT icon = middleOf(part(L"readme.txt", LVIR_ICON));
    struct Step {
        const char* what;
        bool switchOn;
        POINT at;
        bool shift;
        bool shown;
    };
    const Step steps[] = {
        {"switch on, on the name", true, label, false, true},
        {"on the icon", true, icon, false, false},
        {"back on the name", true, label, false, true},
        {"switch off", false, label, false, false},
        {"switch off, Shift held", false, label, true, true},
        {"Shift released", false, label, false, false},
        {"Shift held over the icon", false, icon, true, false},
        {"below every item", true, {label.x, 600}, false, false},
    };
    for (const Step& s : steps) {
        switches().set(Switch::ListTips, s.switchOn);
        moveTo(s.at, s.shift);
        EXPECT_EQ(preview().shown(), s.shown) << s.what;
    }
    EXPECT_TRUE(reportedErrors.empty());
}

// Within one name only the window moves; another item builds it again.
TEST_F(HoverPreviewTest, ContentIsBuiltOncePerItemEntered) {
    const RECT name = part(L"inside", LVIR_LABEL);
    moveTo({name.left + 2, name.top + 2});
    ASSERT_TRUE(arrived());
    ASSERT_EQ(preview().entries().size(), 5u);
    const POINT first = windowPosition();
    folder.writeFile(L"work\\inside\\4.txt", "x");
    moveTo({name.right - 2, name.bottom - 2});
    EXPECT_FALSE(preview().waiting()) << "not built again";
    EXPECT_EQ(preview().entries().size(), 5u);
    EXPECT_EQ(windowPosition().x - first.x, (name.right - 2) - (name.left + 2));
    EXPECT_EQ(windowPosition().y - first.y, (name.bottom - 2) - (name.top + 2));

    moveTo(middleOf(part(L"readme.txt", LVIR_LABEL)));
    EXPECT_EQ(preview().content(), Content::line);
    moveTo(middleOf(name));
    ASSERT_TRUE(arrived());
    EXPECT_EQ(preview().entries().size(), 6u) << "entered again: built again";
    EXPECT_TRUE(reportedErrors.empty());
}

// The pointer leaves a big photo for another name before the photo is read: what the pointer
// is on shows, and the photo never does, even once its reading has ended.
TEST_F(HoverPreviewTest, MovingOnBeforeAPhotoIsReadNeverShowsIt) {
    writePicture(work + L"\\big.jpg", bandedPicture(4000, 3000, {0xFFFF0000, 0xFF00FF00}), PictureFormat::jpeg);
    list().setPath(work);
    ASSERT_TRUE(guitest::pumpUntil([&] { return rowOf(list(), L"big.jpg") >= 0; }));
    struct Case {
        const wchar_t* next;
        Content content;
        const wchar_t* pixelSize;  // of a picture, in its caption
    };
    const Case cases[] = {{L"readme.txt", Content::line, L""}, {L"sunset.bmp", Content::picture, L" (320*200)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.next)));
        moveTo(middleOf(part(L"big.jpg", LVIR_LABEL)));
        ASSERT_TRUE(preview().waiting());
        Sleep(100);  // a worker takes the photo; its result waits for the message loop
        moveTo(middleOf(part(c.next, LVIR_LABEL)));
        ASSERT_TRUE(arrived());
        ASSERT_TRUE(guitest::pumpUntil([] { return backgroundWork().pending() == 0; }, 60s));
        guitest::pumpFor(50ms);  // a late result, posted as its job ended, would have come by now
        EXPECT_EQ(preview().item(), work + L"\\" + c.next);
        EXPECT_EQ(preview().content(), c.content);
        const int row = rowOf(list(), c.next);
        EXPECT_EQ(preview().caption(), c.content == Content::line ? list().sizeText(row) + L"," + list().typeText(row)
                                                                  : list().sizeText(row) + c.pixelSize);
    }
    EXPECT_TRUE(reportedErrors.empty());
}

// The pane's tooltip timer hides the window once the pointer has left the list.
TEST_F(HoverPreviewTest, TheTooltipTimerHidesItOnceThePointerHasLeftTheList) {
    moveTo(middleOf(part(L"readme.txt", LVIR_LABEL)));
    ASSERT_TRUE(preview().shown());
    guitest::pumpFor(1700ms);  // longer than a tick of the timer, which must leave it
    EXPECT_TRUE(preview().shown()) << "still on the list";
    RECT list;
    GetWindowRect(this->list().listView(), &list);
    SetCursorPos(list.right + 20, list.top + 20);
    EXPECT_TRUE(guitest::pumpUntil([&] { return !preview().shown(); }, 3500ms));
    EXPECT_TRUE(reportedErrors.empty());
}
