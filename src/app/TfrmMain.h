#pragma once
#include "platform/Win.h"

// The main window. For now a plain top-level window with the program's title.
class TfrmMain {
public:
    TfrmMain();
    ~TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    HWND handle() const { return hwnd_; }
    void show(int showCommand);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint();

    HWND hwnd_ = nullptr;
};

extern TfrmMain* frmMain;
