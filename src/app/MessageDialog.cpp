/*
 * Shows the program's questions and notices in one dialog window that is created once, hidden
 * between uses and fitted anew to each text. The two free functions reach it through theDialog,
 * and ask runs the steps in a fixed order: reset the layout, set the message, choose the buttons,
 * fit the window, then wait for the answer. That wait is a message loop of its own, with the
 * program's other windows on this thread disabled.
 */
#include "app/MessageDialog.h"

#include <vector>

#include "platform/win/ErrorReport.h"
#include "platform/win/OwnedWindow.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
// Set by the constructor and cleared by the destructor; askConfirm and showInformation need a
// living dialog, as they use it without a test.
MessageDialog* theDialog = nullptr;

constexpr wchar_t dialogClass[] = L"TidewrenMessageDialog";
constexpr wchar_t groupBoxClass[] = L"TidewrenGroupBox";
constexpr int buttonWidth = 75, buttonHeight = 25, margin = 8, imageLeft = 10;
// Never shown: the message replaces it before the dialog appears; it only has to wrap.
constexpr wchar_t placeholder[] =
    L"这一段文字只用于排版，在对话框出现之前就会被真正的消息替换。它足够长，可以在标签里折成好几行。";

// Moves and sizes without changing the stacking order or taking the focus.
void place(HWND window, int left, int top, int width, int height) {
    SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives the bounds in the parent's client coordinates, the form in which place takes them for a
// child window.
RECT boundsInParent(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The message area: an etched frame around the picture and the text.
LRESULT CALLBACK groupBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The icon and the label are children of this frame, so their colour request comes here and
    // not to the dialog.
    case WM_CTLCOLORSTATIC:
        SetBkMode(HDC(wParam), TRANSPARENT);
        return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

BOOL CALLBACK collectEnabledWindow(HWND window, LPARAM list) {
    // Leaves out windows that are disabled already, so that showModal does not enable them at its
    // end.
    if (IsWindowEnabled(window) && IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Created with no size; resetLayout and layoutButtons give the controls their places.
HWND child(const wchar_t* cls, const wchar_t* text, DWORD style, HWND parent, int id = 0) {
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(w, WM_SETFONT, WPARAM(texts().uiFont()), FALSE);
    return w;
}
}  // namespace

MessageDialog::MessageDialog() {
    registerWindowClass(groupBoxClass, groupBoxProc);
    registerWindowClass(dialogClass, ownedWindowProc<MessageDialog>, 0, GetSysColorBrush(COLOR_BTNFACE));
    CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT, dialogClass,
                    texts().txtInformation().c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 410,
                    200, applicationWindow(), nullptr, GetModuleHandleW(nullptr), this);
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(texts().uiFont()), FALSE);
    messageFrame_ = child(groupBoxClass, L"", WS_CLIPCHILDREN, hwnd_);
    icon_ = child(L"STATIC", L"", SS_ICON | SS_CENTERIMAGE, messageFrame_);
    messageLabel_ = child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, messageFrame_);
    // The standard ids let IsDialogMessage turn keys into commands: Esc arrives as IDCANCEL.
    confirmButton_ = child(L"BUTTON", texts().txtOK().c_str(), BS_PUSHBUTTON | WS_TABSTOP, hwnd_, IDOK);
    dismissButton_ = child(L"BUTTON", texts().txtCancel().c_str(), BS_PUSHBUTTON | WS_TABSTOP, hwnd_, IDCANCEL);
    // A shared system icon, which must not be destroyed by the program.
    SendMessageW(icon_, STM_SETICON,
                 WPARAM(LoadImageW(nullptr, IDI_INFORMATION, IMAGE_ICON, 64, 64, LR_SHARED)), 0);
    unlockTimer_.startOnce(189);
    resetLayout();
    theDialog = this;
}

MessageDialog::~MessageDialog() {
    // Another dialog may have taken the place meanwhile; its pointer must stay.
    if (theDialog == this) theDialog = nullptr;
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// Keeps the label's width and sets its height to what the wrapped text needs: at a width of 300,
// two lines of 16 give 300 by 32. The label must have its width before this is called.
void MessageDialog::setLabelText(const std::wstring& text) {
    SetWindowTextW(messageLabel_, text.c_str());
    const RECT bounds = boundsInParent(messageLabel_);
    RECT measured{0, 0, bounds.right - bounds.left, 0};
    HDC dc = GetDC(messageLabel_);
    const HGDIOBJ old = SelectObject(dc, texts().uiFont());
    // DT_CALCRECT only measures. The font and DT_NOPREFIX must match the label's own, or an
    // ampersand would be measured differently from how it is drawn.
    DrawTextW(dc, text.c_str(), int(text.size()), &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(messageLabel_, dc);
    place(messageLabel_, bounds.left, bounds.top, bounds.right - bounds.left, measured.bottom);
}

// Undoes what the last message changed, since setMessage moves the icon and the label and
// fitToMessage resizes the frame and the window. The label starts at 10 + 64 + 8 = 82, right of
// the icon.
void MessageDialog::resetLayout() {
    place(hwnd_, 0, 0, 410, 200);
    place(messageLabel_, imageLeft + 64 + margin, 18, 300, 66);
    setLabelText(placeholder);
    place(icon_, imageLeft, 15, 64, 64);
    place(messageFrame_, margin, margin, 385, 84);
    place(hwnd_, 0, 0, 410, 200);
}

void MessageDialog::setMessage(const std::wstring& text) {
    setLabelText(text);
    const RECT label = boundsInParent(messageLabel_);
    // A low label, for example 16 high, moves to 24 and the icon up to 3, so that the text stands
    // near the icon's middle.
    if (label.bottom - label.top < 20) {
        const RECT image = boundsInParent(icon_);
        place(icon_, image.left, 3, 64, 64);
        place(messageLabel_, label.left, 24, label.right - label.left, label.bottom - label.top);
    }
    if (label.right - label.left < 180) place(messageLabel_, label.left, boundsInParent(messageLabel_).top, 180, label.bottom - label.top);
}

// A notice has a single button: the confirm button is hidden and the dismiss button reads OK,
// though it still answers 0.
void MessageDialog::setMode(Mode mode) {
    const bool info = mode == Mode::Information;
    SetWindowTextW(hwnd_, (info ? texts().txtInformation() : texts().txtConfirm()).c_str());
    ShowWindow(confirmButton_, info ? SW_HIDE : SW_SHOW);
    SetWindowTextW(confirmButton_, texts().txtOK().c_str());
    SetWindowTextW(dismissButton_, (info ? texts().txtOK() : texts().txtCancel()).c_str());
}

// Sizes frame and window from the label, so the message must be set first. A label of 300 by 32
// gives a frame of 390 by 82 and a window of 432 by 192, placed at 744, 444 on a screen of 1920 by
// 1080. The new size brings WM_SIZE, which moves the buttons.
void MessageDialog::fitToMessage() {
    const RECT label = boundsInParent(messageLabel_);
    const int h = label.bottom - label.top, w = label.right - label.left;
    const RECT box = boundsInParent(messageFrame_);
    place(messageFrame_, box.left, box.top, w + 90, h + 50);
    const int width = w + 132, height = h + 160;
    place(hwnd_, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width,
          height);
}

// Works from the right edge: in a client area 400 wide the dismiss button starts at 317 and the
// confirm button at 234, with 8 between them.
void MessageDialog::layoutButtons() {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int top = client.bottom - margin - buttonHeight;
    place(dismissButton_, client.right - margin - buttonWidth, top, buttonWidth, buttonHeight);
    place(confirmButton_, client.right - 2 * (margin + buttonWidth), top, buttonWidth, buttonHeight);
}

// Returns 1 for the confirm button and 0 for anything else, including a loop ended by WM_QUIT.
int MessageDialog::showModal() {
    answer_ = 0;
    closed_ = false;
    // Every other window of the program waits while the dialog is up.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), collectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, hwnd_);
    for (HWND w : disabled) EnableWindow(w, FALSE);

    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    // The focus starts on the dismiss button, so a stray press of the space bar does not confirm.
    SetFocus(dismissButton_);
    MSG msg;
    // The flag is tested after each message, because close only sets it.
    while (!closed_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(hwnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (!closed_) PostQuitMessage(int(msg.wParam));  // the loop ended on WM_QUIT: pass it on
    // Enabled again before the dialog is hidden; with its owner still disabled, Windows could
    // activate another program's window instead.
    for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    closed_ = true;
    return answer_;
}

// Only records the answer; showModal hides the window, which stays alive for the next message.
void MessageDialog::close(int result) {
    answer_ = result;
    closed_ = true;
}

LRESULT MessageDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        layoutButtons();
        return 0;
    case WM_COMMAND:
        // Only a command carrying the confirm button's own handle counts as consent; any other
        // IDOK answers 0, as IDCANCEL does.
        if (LOWORD(wParam) == IDOK && HWND(lParam) == confirmButton_) close(1);
        else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) close(0);
        return 0;
    case WM_CLOSE:
        close(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// setMessage relies on the label width that resetLayout restores, and fitToMessage on the height
// that setMessage leaves.
bool MessageDialog::ask(Mode mode, const std::wstring& text) {
    resetLayout();
    setMessage(text);
    setMode(mode);
    fitToMessage();
    return showModal() == 1;
}

// Blocks until the user answers; closing the dialog counts as no.
bool askConfirm(const std::wstring& text) { return theDialog->ask(MessageDialog::Mode::Question, text); }

void showInformation(const std::wstring& text) { theDialog->ask(MessageDialog::Mode::Information, text); }
