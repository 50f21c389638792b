#include "app/TfrmMain.h"

#include "core/AppError.h"
#include "platform/ErrorReport.h"
#include "services/dmLang.h"

TfrmMain* frmMain = nullptr;

namespace {
constexpr wchar_t className[] = L"TidewrenExplorerMain";
}

TfrmMain::TfrmMain() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
    hwnd_ = CreateWindowExW(0, className, dmLang->txtAppTitleWithSite().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
    if (!hwnd_) throw AppError(L"CreateWindowEx failed");
    setApplicationWindow(hwnd_);
}

TfrmMain::~TfrmMain() {
    if (applicationWindow() == hwnd_) setApplicationWindow(nullptr);
    if (hwnd_) DestroyWindow(hwnd_);
}

void TfrmMain::show(int showCommand) {
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
}

void TfrmMain::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client;
    GetClientRect(hwnd_, &client);
    const HGDIOBJ oldFont = SelectObject(dc, dmLang->uiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring title = dmLang->txtAppTitleWithSite();
    DrawTextW(dc, title.c_str(), int(title.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    EndPaint(hwnd_, &ps);
}

LRESULT CALLBACK TfrmMain::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<TfrmMain*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT:
        if (self) {
            runGuarded([self] { self->paint(); });
            return 0;
        }
        break;
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, TRUE);
        break;
    case WM_DESTROY:
        if (self) {
            self->hwnd_ = nullptr;
            PostQuitMessage(0);
        }
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
