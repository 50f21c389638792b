#include "imaging/PreviewWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include "core/AppError.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/PictureDecoder.h"
#include "imaging/Thumbnail.h"
#include "platform/OwnedWindow.h"
#include "platform/Paint.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr wchar_t className[] = L"TidewrenPreview";
// The content area at the bottom, and the caption above it beside the 20-pixel decoration.
constexpr int contentWidth = 182, contentHeight = 138;
constexpr RECT contentArea{(PreviewWindow::width - contentWidth) / 2, PreviewWindow::height - contentHeight - 3,
                           (PreviewWindow::width + contentWidth) / 2, PreviewWindow::height - 3};
constexpr int decorationSide = 20;
constexpr COLORREF frameColour = RGB(0x6E, 0x8C, 0xB4), backColour = RGB(0xF4, 0xF7, 0xFB);

HFONT uiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
}  // namespace

PreviewWindow::PreviewWindow() {
    registerWindowClass(className, ownedWindowProc<PreviewWindow>, CS_SAVEBITS);
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"", WS_POPUP, 0, 0, width,
                    height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw AppError(L"Cannot create the preview window");
    memo_ = CreateWindowExW(0, L"EDIT", L"",
                            WS_CHILD | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                            contentArea.left + 2, contentArea.top + 2, contentWidth - 4, contentHeight - 4, hwnd_,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont()), FALSE);
}

PreviewWindow::~PreviewWindow() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void PreviewWindow::showFor(const std::wstring& path, const std::wstring& sizeText, const std::wstring& typeName) {
    item_ = path;
    caption_ = sizeText;
    SHFILEINFOW info{};
    iconIndex_ = SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON)
                     ? info.iIcon
                     : -1;
    if (fileutil::fileExists(path)) {
        if (!isImageFile(path) || !showPicture(path, sizeText)) {
            caption_ = sizeText + L"," + typeName;
            setContent(Content::line);
        }
    } else if (fileutil::directoryExists(path)) {
        showFolder(path);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

bool PreviewWindow::showPicture(const std::wstring& path, const std::wstring& sizeText) {
    PixelImage picture;
    try {
        picture = decodePicture(path);
    } catch (const AppError&) {
        return false;
    }
    caption_ = fillFormat(texts().txtImageSizeFmt(),
                          {sizeText, std::to_wstring(picture.width), std::to_wstring(picture.height)});
    thumbnail_ = imageCompositor().framed(thumbnailPage(picture));
    thumbnailPicture_ = pictureOf(thumbnail_);
    setContent(Content::picture);
    return true;
}

void PreviewWindow::showFolder(const std::wstring& path) {
    entries_.clear();
    std::wstring lines;
    for (std::wstring& name : fileutil::folderEntries(path, fileutil::EntryNames::Bare)) {
        if (name == L"." || name == L"..") continue;
        lines += (lines.empty() ? L"" : L"\r\n") + name;
        entries_.push_back(std::move(name));
    }
    caption_ = fillFormat(texts().txtObjectsInsideFmt(), {std::to_wstring(entries_.size())});
    SetWindowTextW(memo_, lines.c_str());
    setContent(Content::folder);
}

void PreviewWindow::setContent(Content content) {
    content_ = content;
    ShowWindow(memo_, content == Content::folder ? SW_SHOWNA : SW_HIDE);
    SetWindowPos(hwnd_, nullptr, 0, 0, width, content == Content::line ? lineHeight : height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PreviewWindow::moveTo(POINT screen) {
    SetWindowPos(hwnd_, HWND_TOPMOST, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void PreviewWindow::show() {
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PreviewWindow::hide() { ShowWindow(hwnd_, SW_HIDE); }

void PreviewWindow::paint() {
    BufferedPaint paint(hwnd_);
    const HDC dc = paint.dc();
    const RECT& client = paint.client();
    fillSolid(dc, client, frameColour);
    RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    fillSolid(dc, inside, backColour);
    if (iconIndex_ >= 0) {
        SHFILEINFOW info{};
        const auto list = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoW(L"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        ImageList_Draw(list, iconIndex_, dc, 2 + (decorationSide - 16) / 2, 2, ILD_TRANSPARENT);
    }
    const HGDIOBJ oldFont = SelectObject(dc, uiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text{decorationSide + 6, 2, client.right - 4, lineHeight - 2};
    DrawTextW(dc, caption_.c_str(), int(caption_.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    if (content_ == Content::picture || content_ == Content::folder) {
        fillSolid(dc, contentArea, frameColour);
        const RECT page{contentArea.left + 1, contentArea.top + 1, contentArea.right - 1, contentArea.bottom - 1};
        fillSolid(dc, page, RGB(255, 255, 255));
        if (content_ == Content::picture)
            drawPicture(dc, thumbnailPicture_,
                        {page.left, page.top, page.left + thumbnailPicture_.width, page.top + thumbnailPicture_.height});
    }
}

LRESULT PreviewWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // the pointer passes to the list below
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
