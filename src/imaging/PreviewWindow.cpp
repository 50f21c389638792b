/*
 * Shows a small window about one item in two steps: showFor fills in what the list already knows
 * and hands findOut to a worker, and onFound later puts the result into the window. findOut is
 * static and returns everything in a Found, so the worker shares no state with the window.
 * setContent sets the height and shows or hides the memo, and paint draws from the stored fields
 * alone, which is why showFor and onFound end by invalidating the window.
 */
#include "imaging/PreviewWindow.h"

#include <new>

#include <commctrl.h>
#include <shellapi.h>

#include "core/AppError.h"
#include "core/FailureText.h"
#include "core/Format.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/ImageCompositor.h"
#include "imaging/Imaging.h"
#include "imaging/PictureDecoder.h"
#include "imaging/Thumbnail.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr wchar_t className[] = L"TidewrenPreview";
// The content area at the bottom, and the caption above it beside the 20-pixel decoration.
constexpr int contentWidth = 182, contentHeight = 138;
// Works out to left 3, top 21, right 185, bottom 159: three pixels of margin at the sides and
// below, with the caption above.
constexpr RECT contentArea{(PreviewWindow::width - contentWidth) / 2, PreviewWindow::height - contentHeight - 3,
                           (PreviewWindow::width + contentWidth) / 2, PreviewWindow::height - 3};
constexpr int decorationSide = 20;
constexpr COLORREF frameColour = RGB(0x6E, 0x8C, 0xB4), backColour = RGB(0xF4, 0xF7, 0xFB);

HFONT uiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
}  // namespace

PreviewWindow::PreviewWindow() {
    // The object travels as the creation parameter for ownedWindowProc. hwnd_ has to be set by the
    // time CreateWindowExW returns, since the check after it and the memo's parent rely on it.
    registerWindowClass(className, ownedWindowProc<PreviewWindow>, CS_SAVEBITS);
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, className, L"", WS_POPUP, 0, 0, width,
                    height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw AppError(outOfResourcesText(L"CreateWindowEx"));
    // Made without WS_VISIBLE, so it stays hidden until setContent shows it for a folder. The
    // two-pixel inset leaves the content area's border and a white rim uncovered.
    memo_ = CreateWindowExW(0, L"EDIT", L"",
                            WS_CHILD | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                            contentArea.left + 2, contentArea.top + 2, contentWidth - 4, contentHeight - 4, hwnd_,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(memo_, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont()), FALSE);
}

PreviewWindow::~PreviewWindow() {
    // Takes the memo along, as its child window.
    if (hwnd_) DestroyWindow(hwnd_);
}

// Carries the worker's results to onFound. With neither thumbnail nor entries the one-line content
// stays. entries is optional so that an empty folder, a list without names, still differs from an
// item that is no folder.
struct PreviewWindow::Found {
    int iconIndex = -1;
    // A picture decoded: its size and its thumbnail, not yet framed.
    int pictureWidth = 0, pictureHeight = 0;
    std::optional<PixelImage> thumbnail;
    // A folder read: its names, and the same as the memo's lines.
    std::optional<std::vector<std::wstring>> entries;
    std::wstring lines;
};

// On a worker: touches nothing of the window.
PreviewWindow::Found PreviewWindow::findOut(const std::wstring& path, Kind kind, const StopToken& stop) {
    Found found;
    // Slow in a huge folder: the shell looks through the folder for the item's settings.
    SHFILEINFOW info{};
    // When the shell fails the index stays -1, and paint then draws no icon.
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        found.iconIndex = info.iIcon;
    // A stop is noticed only between the slow steps; a decode already under way runs to its end.
    if (stop.stopRequested()) return found;
    if (kind == Kind::picture) {
        try {
            const DecodedPicture picture = decodePicture(path);
            if (stop.stopRequested()) return found;
            // The caption tells the size as shown.
            const PictureSize shown = picture.shownSize();
            found.pictureWidth = shown.width;
            found.pictureHeight = shown.height;
            // Filled last: if decoding or scaling throws, it stays empty and onFound never looks
            // at the sizes.
            found.thumbnail = makeThumbnail(picture);
        } catch (const AppError&) {
            // Shown as any other file.
        } catch (const std::bad_alloc&) {
            // A picture too big for the memory left: likewise.
        }
    } else if (kind == Kind::folder) {
        std::vector<std::wstring> names;
        for (std::wstring& name : fileutil::folderEntries(path, fileutil::EntryNames::Bare)) {
            if (name == L"." || name == L"..") continue;
            // Names a and b give "a\r\nb", the line break an edit control needs. The name has to
            // be appended before the next line moves it away.
            found.lines += (found.lines.empty() ? L"" : L"\r\n") + name;
            names.push_back(std::move(name));
        }
        found.entries = std::move(names);
    }
    return found;
}

void PreviewWindow::showFor(const std::wstring& path, const std::wstring& sizeText, const std::wstring& typeName) {
    // The same item again before its work is done: that work still serves it.
    if (waiting_ && path == item_) return;
    // The old item's work goes before the fields change, so that its result cannot be shown under
    // the new item's path.
    work_.reset();
    item_ = path;
    caption_ = sizeText;
    iconIndex_ = -1;
    const bool isFile = fileutil::fileExists(path);
    const bool isFolder = !isFile && fileutil::directoryExists(path);
    // A folder named x.jpg is still a folder: the image test is asked of files only.
    const Kind kind = isFolder ? Kind::folder : isFile && isImageFile(path) ? Kind::picture : Kind::other;
    if (isFile || isFolder) {
        // The line stands until the work brings more.
        caption_ = isFile ? sizeText + L"," + typeName : typeName;
        // Clears what the last item left, so that the thumbnail and the names never belong to
        // another item than the line.
        thumbnail_ = {};
        thumbnailPicture_ = {};
        entries_.clear();
        setContent(Content::line);
    }
    // Runs for every kind of path, even one that is neither file nor folder, because the icon is
    // looked up here too.
    work_.emplace(backgroundWork());
    // The worker's function captures copies of path and kind and not the window; only the second
    // function, which takes the result, uses this. It needs its own sizeText, as the caller's
    // reference may be gone by then.
    waiting_ = work_->submit(
        WorkPool::Priority::Now, [path, kind](const StopToken& stop) { return findOut(path, kind, stop); },
        [this, sizeText](Found found) { onFound(sizeText, std::move(found)); });
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Replaces the line only if the worker brought a thumbnail or names; otherwise just the icon is
// added.
void PreviewWindow::onFound(const std::wstring& sizeText, Found found) {
    waiting_ = false;
    iconIndex_ = found.iconIndex;
    if (found.thumbnail) {
        caption_ = fillFormat(texts().txtImageSizeFmt(),
                              {sizeText, std::to_wstring(found.pictureWidth), std::to_wstring(found.pictureHeight)});
        // The compositor is the user-interface thread's.
        thumbnail_ = imageCompositor().framed(std::move(*found.thumbnail));
        thumbnailPicture_ = pictureOf(thumbnail_);
        setContent(Content::picture);
    } else if (found.entries) {
        entries_ = std::move(*found.entries);
        caption_ = fillFormat(texts().txtObjectsInsideFmt(), {std::to_wstring(entries_.size())});
        SetWindowTextW(memo_, found.lines.c_str());
        setContent(Content::folder);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Line content makes the window 24 pixels high, any other 162. SW_SHOWNA and SWP_NOACTIVATE keep
// the focus where it is.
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
    // Raises it again among the top-most windows, where another may have gone above it in the
    // meantime.
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void PreviewWindow::hide() { ShowWindow(hwnd_, SW_HIDE); }

void PreviewWindow::paint() {
    BufferedPaint paint(hwnd_);
    const HDC dc = paint.dc();
    const RECT& client = paint.client();
    fillSolid(dc, client, frameColour);
    // The pixel on each side that the second fill leaves uncovered is the border.
    RECT inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    fillSolid(dc, inside, backColour);
    if (iconIndex_ >= 0) {
        SHFILEINFOW info{};
        // With SHGFI_SYSICONINDEX the return value is the system image list itself, which belongs
        // to the system and must not be destroyed.
        const auto list = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoW(L"", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        // The icon starts at x = 2 + (20 - 16) / 2 = 4 and ends at 20; the caption begins at 26.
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
        const RECT inner{contentArea.left + 1, contentArea.top + 1, contentArea.right - 1, contentArea.bottom - 1};
        fillSolid(dc, inner, RGB(255, 255, 255));
        // For a folder nothing more is drawn: the memo is a window of its own and paints its text
        // itself.
        if (content_ == Content::picture)
            drawPicture(dc, thumbnailPicture_,
                        {inner.left, inner.top, inner.left + thumbnailPicture_.width, inner.top + thumbnailPicture_.height});
    }
}

LRESULT PreviewWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done. paint fills the whole client area anyway, and erasing before
        // it would only flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // the pointer passes to the list below
    // A read-only edit control asks by WM_CTLCOLORSTATIC, an editable one by WM_CTLCOLOREDIT. The
    // colour goes behind the letters and the brush fills the rest, so both have to be white. The
    // stock brush needs no deleting.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
