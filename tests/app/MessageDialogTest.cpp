/*
 * Checks the texts, layout, answers and modal behaviour of the message dialog. Each test first
 * queues an action with then(), because askConfirm and showInformation do not return until the
 * dialog is dismissed, so the checks have to run while it is up. The action inspects the live
 * windows and ends by clicking a button or closing the dialog; without that last step the call
 * would go on waiting. The test then looks at the returned answer and at the state left behind.
 */
#include "app/MessageDialog.h"

#include <functional>

#include <gtest/gtest.h>

#include "support/GuiTest.h"
#include "support/ServicesFixture.h"

namespace {
// Passing two points converts both corners of the rectangle from screen coordinates to those of
// the parent window.
RECT boundsInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE sizeOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
}

class MessageDialogTest : public ServicesFixture {
protected:
    // Sets what happens once the dialog shows; the next askConfirm or showInformation runs it.
    void then(std::function<void()> action) { guitest::whenShown(dialog.handle(), std::move(action)); }
    void clickButton(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }
    // Posted, not sent, so the close is handled from the message queue after the queued action has
    // returned.
    void pressCloseBox() { PostMessageW(dialog.handle(), WM_CLOSE, 0, 0); }

    MessageDialog dialog;
};
}  // namespace

TEST_F(MessageDialogTest, OneLineQuestion) {
    then([&] {
        EXPECT_EQ(guitest::windowText(dialog.handle()), L"确认");
        EXPECT_TRUE(IsWindowVisible(dialog.confirmButton()));
        EXPECT_EQ(guitest::windowText(dialog.confirmButton()), L"确定");
        EXPECT_EQ(guitest::windowText(dialog.dismissButton()), L"取消");
        EXPECT_EQ(GetFocus(), dialog.dismissButton());
        const RECT label = boundsInParent(dialog.messageLabel()), image = boundsInParent(dialog.icon());
        const int h = label.bottom - label.top, w = label.right - label.left;
        // One line stays under 20 pixels. With h = 16 the frame is 390 by 66 and the dialog 432 by
        // 176.
        EXPECT_LT(h, 20);
        EXPECT_EQ(w, 300);
        EXPECT_EQ(image.top, 3);
        EXPECT_EQ(label.top, 24);
        EXPECT_EQ(sizeOf(dialog.messageFrame()).cx, w + 90);
        EXPECT_EQ(sizeOf(dialog.messageFrame()).cy, h + 50);
        const SIZE size = sizeOf(dialog.handle());
        EXPECT_EQ(size.cx, 300 + 132);
        EXPECT_EQ(size.cy, h + 160);
        RECT r;
        GetWindowRect(dialog.handle(), &r);
        // Centred on the primary screen: at 1920 pixels wide, a 432 pixel dialog starts at 744.
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2);
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2);
        guitest::saveScreenshot(dialog.handle(), L"dialog-question");
        clickButton(dialog.confirmButton());
    });
    EXPECT_TRUE(askConfirm(L"您确定要清除当前目录的智能导航记录吗?"));
    EXPECT_FALSE(IsWindowVisible(dialog.handle()));
}

TEST_F(MessageDialogTest, LongTextGrowsTheDialogInHeightOnly) {
    const std::wstring text(120, L'长');
    then([&] {
        const RECT label = boundsInParent(dialog.messageLabel()), image = boundsInParent(dialog.icon());
        const int h = label.bottom - label.top;
        EXPECT_GT(h, 40);
        // With tall text the icon starts above the label, 15 against 18; a single line sits lower,
        // at 24, with the icon at 3.
        EXPECT_EQ(image.top, 15);
        EXPECT_EQ(label.top, 18);
        EXPECT_EQ(sizeOf(dialog.handle()).cx, 300 + 132);
        EXPECT_EQ(sizeOf(dialog.handle()).cy, h + 160);
        guitest::saveScreenshot(dialog.handle(), L"dialog-long-information");
        clickButton(dialog.dismissButton());
    });
    showInformation(text);
}

TEST_F(MessageDialogTest, InformationShowsOneButton) {
    then([&] {
        EXPECT_EQ(guitest::windowText(dialog.handle()), L"信息");
        EXPECT_FALSE(IsWindowVisible(dialog.confirmButton()));
        EXPECT_TRUE(IsWindowVisible(dialog.dismissButton()));
        // The button that reads as cancel in a question becomes the OK button here.
        EXPECT_EQ(guitest::windowText(dialog.dismissButton()), L"确定");
        guitest::saveScreenshot(dialog.handle(), L"dialog-information");
        clickButton(dialog.dismissButton());
    });
    showInformation(L"未发现新版本！");
}

TEST_F(MessageDialogTest, CloseBoxAnswersCancelAndNoAnswerCarriesOver) {
    // The true answer comes first, so a result left over from it would show up in the questions
    // that follow.
    then([&] { clickButton(dialog.confirmButton()); });
    EXPECT_TRUE(askConfirm(L"第一个问题"));
    then([&] { pressCloseBox(); });
    EXPECT_FALSE(askConfirm(L"第二个问题"));
    then([&] { pressCloseBox(); });
    EXPECT_FALSE(askConfirm(L"第三个问题"));
    then([&] { clickButton(dialog.dismissButton()); });
    EXPECT_FALSE(askConfirm(L"第四个问题"));
}

TEST_F(MessageDialogTest, OtherWindowsWaitWhileItIsUp) {
    guitest::TestWindow window(L"主窗口");
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    then([&] {
        EXPECT_FALSE(IsWindowEnabled(window.handle()));
        clickButton(dialog.dismissButton());
    });
    askConfirm(L"?");
    // The window must be usable again as soon as the call returns.
    EXPECT_TRUE(IsWindowEnabled(window.handle()));
}
