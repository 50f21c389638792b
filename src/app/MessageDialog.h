#pragma once
#include <string>

#include "platform/win/Timer.h"
#include "platform/win/Win.h"

// The program's own message box: one hidden dialog reused for every message, shown modally
// as an information (one button) or a question (OK and Cancel). While it lives it is the
// dialog askConfirm and showInformation use.
class MessageDialog {
public:
    enum class Mode { Question, Information };

    MessageDialog();
    ~MessageDialog();
    MessageDialog(const MessageDialog&) = delete;
    MessageDialog& operator=(const MessageDialog&) = delete;

    HWND handle() const { return hwnd_; }
    HWND messageFrame() const { return messageFrame_; }
    HWND icon() const { return icon_; }
    HWND messageLabel() const { return messageLabel_; }
    HWND confirmButton() const { return confirmButton_; }  // hidden for an information
    HWND dismissButton() const { return dismissButton_; }  // Cancel, or OK for an information

    // Shows the message modally over the program's windows; true when it was answered OK.
    bool ask(Mode mode, const std::wstring& text);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void resetLayout();
    void setMessage(const std::wstring& text);
    void setMode(Mode mode);
    void fitToMessage();
    // Returns the answer: 1 for OK, 0 for Cancel or any other way of closing it.
    int showModal();
    void setLabelText(const std::wstring& text);  // with automatic height at the label's width
    void layoutButtons();
    void close(int result);

    HWND hwnd_ = nullptr;
    HWND messageFrame_ = nullptr, icon_ = nullptr, messageLabel_ = nullptr;
    HWND confirmButton_ = nullptr, dismissButton_ = nullptr;
    int answer_ = 0;
    bool closed_ = true;
    // Runs once from creation and only stops itself; nothing waits on it.
    Timer unlockTimer_{[] {}};
};

// A question answered OK, and an information, in the program's dialog.
bool askConfirm(const std::wstring& text);
void showInformation(const std::wstring& text);
