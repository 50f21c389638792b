#pragma once
#include <string>

#include "platform/Win.h"

// The program's own message box: one hidden dialog reused for every message, shown
// modally as an information (one button) or a question (OK and Cancel).
class TfrmDialogInfo {
public:
    enum Mode { question = 0, information = 1 };

    TfrmDialogInfo();
    ~TfrmDialogInfo();
    TfrmDialogInfo(const TfrmDialogInfo&) = delete;
    TfrmDialogInfo& operator=(const TfrmDialogInfo&) = delete;

    void resetDialogLayout();
    void setDialogMessage(const std::wstring& text);
    void setDialogMode(int mode);
    void fitDialogToMessage();
    // Shows the dialog modally over the program's windows; returns the answer: 1 for OK,
    // 0 for Cancel or any other way of closing it.
    int showModal();

    HWND handle() const { return hwnd_; }
    HWND cxGroupBox5 = nullptr, Image1 = nullptr, lblInfo = nullptr, btn1 = nullptr, btn2 = nullptr;
    int answer = 0;  // the window's tag
    int mode = information;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void setLabelText(const std::wstring& text);  // with automatic height at the label's width
    void layoutButtons();
    void close(int result);

    HWND hwnd_ = nullptr;
    bool closed_ = true;
};

extern TfrmDialogInfo* frmDialogInfo;

// The main window's wrappers: a question answered OK, and an information.
bool askConfirm(const std::wstring& text);
void showInformation(const std::wstring& text);
