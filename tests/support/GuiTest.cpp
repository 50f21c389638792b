/*
 * Drives real windows from a test's own thread: pumps messages, fakes key state, answers modal
 * boxes and menus, and reads back what is on screen. Code that blocks in a modal loop is reached
 * through timers, because that loop dispatches WM_TIMER too; the test arms the timer first and
 * then makes the blocking call. Timer callbacks take no user pointer, so the pending action or
 * active object sits in file-level variables, one per kind. Screenshots go from the screen through
 * GDI to a PNG written by WIC, which needs COM initialised on the calling thread.
 */
#include "support/GuiTest.h"

#include <utility>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include <wincodec.h>

#include "platform/win/ComPtr.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnedWindow.h"

namespace guitest {

// Starts from the thread's current state, so keys not listed keep theirs. The high bit 0x80 is
// what GetKeyState reports as down. Each key indexes a 256-byte table and must lie in 0 to 255.
HeldKeys::HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    for (int key : keys) state[key] = 0x80;
    SetKeyboardState(state);
}

// Puts back the whole saved table, so nested objects must end in reverse order.
HeldKeys::~HeldKeys() { SetKeyboardState(saved_); }

namespace {
constexpr UINT_PTR answerTimer = 77;
// Lets the static callbacks find the object; a second answerer would replace the first, so one
// lives at a time.
ShellQuestionAnswerer* activeAnswerer = nullptr;
}  // namespace

// The window must belong to the calling thread, whose message loops then run onTimer about every
// 50 ms.
ShellQuestionAnswerer::ShellQuestionAnswerer(HWND window, int button) : window_(window), button_(button) {
    activeAnswerer = this;
    SetTimer(window_, answerTimer, 50, onTimer);
}

ShellQuestionAnswerer::~ShellQuestionAnswerer() {
    KillTimer(window_, answerTimer);
    activeAnswerer = nullptr;
}

void CALLBACK ShellQuestionAnswerer::onTimer(HWND, UINT, UINT_PTR, DWORD) { EnumWindows(answer, 0); }

// Called for each top-level window; returning TRUE keeps the enumeration going, so several open
// boxes can be answered in one tick.
BOOL CALLBACK ShellQuestionAnswerer::answer(HWND box, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(box, &process);
    wchar_t className[16] = L"";
    GetClassNameW(box, className, 16);
    if (!activeAnswerer || process != GetCurrentProcessId() || std::wcscmp(className, L"#32770") != 0 ||
        !IsWindowVisible(box))
        return TRUE;
    // A box without this button gives null and is not recorded, so it is looked at again on the
    // next tick.
    HWND button = GetDlgItem(box, activeAnswerer->button_);
    auto& answered = activeAnswerer->answered_;
    // A box may still be open on the next tick. Remembering its handle prevents a second click and
    // makes asked() count boxes, not ticks.
    if (button && std::find(answered.begin(), answered.end(), box) == answered.end()) {
        answered.push_back(box);
        // Posted, not sent, so the callback returns first and the box's own loop handles the
        // click.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(activeAnswerer->button_, BN_CLICKED), LPARAM(button));
    }
    return TRUE;
}

namespace {
void check(HRESULT hr, const char* what) {
    if (FAILED(hr)) throw std::runtime_error(what);
}

ComPtr<IWICImagingFactory> wicFactory() {
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           factory.putVoid()),
          "WIC factory");
    return factory;
}

void savePng(HBITMAP bitmap, const std::wstring& path) {
    auto factory = wicFactory();
    ComPtr<IWICBitmap> source;
    // Alpha is ignored because GDI drawing leaves no meaningful value in the fourth byte.
    check(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, source.put()), "bitmap");
    ComPtr<IWICStream> stream;
    check(factory->CreateStream(stream.put()), "stream");
    check(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE), "file");
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()), "encoder");
    check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder init");
    ComPtr<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(frame.put(), nullptr), "frame");
    check(frame->Initialize(nullptr), "frame init");
    check(frame->WriteSource(source.get(), nullptr), "write");
    // The frame must be committed before the encoder; the PNG is complete after both.
    check(frame->Commit(), "frame commit");
    check(encoder->Commit(), "commit");
}
}  // namespace

// done() is tested before the clock, so a condition that already holds succeeds even with a zero
// timeout. The queue is drained between tests, and a long handler can overrun the time.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Wakes for a message or after 10 ms, so a change made by another thread is noticed
        // without spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void pumpQueue() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // GDI batches drawing calls per thread; flushing makes them visible to a screenshot.
    GdiFlush();
}

void pumpFor(std::chrono::milliseconds duration) {
    const auto end = std::chrono::steady_clock::now() + duration;
    // The condition itself ends the wait; the extra second keeps the timeout from coming first.
    pumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, duration + std::chrono::seconds(1));
}

TestWindow::TestWindow(const std::wstring& title, int width, int height) {
    registerWindowClass(L"TidewrenTestWindow", DefWindowProcW, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // Without WS_VISIBLE the window starts hidden; the test shows it if it needs to. Width and
    // height include the frame.
    hwnd_ = CreateWindowExW(0, L"TidewrenTestWindow", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) throw std::runtime_error("test window");
}

TestWindow::~TestWindow() { DestroyWindow(hwnd_); }

MSG keyMessage(HWND target, UINT message, WPARAM key, bool alt) {
    MSG msg{};
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = key;
    // Bit 29 is the context code, set while Alt is down. The message number stays as given, so the
    // caller passes WM_SYSKEYDOWN itself.
    msg.lParam = alt ? (1 << 29) : 0;
    return msg;
}

std::wstring windowText(HWND window) {
    std::wstring text(size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    // The buffer has room for the terminator, and the returned count cuts it off: "abc" takes 4
    // characters and shrinks to 3.
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::wstring saveScreenshot(HWND window, const std::wstring& name) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, width, height));
    const HGDIOBJ old = SelectObject(memory, bitmap.get());
    // Copies from the screen, not from the window, so whatever covers the window is in the
    // picture.
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // The bitmap must leave the DC before WIC reads it and before the DC is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    std::filesystem::create_directories(L"screenshots");
    const std::wstring path = std::filesystem::absolute(L"screenshots\\" + name + L".png").wstring();
    savePng(bitmap.get(), path);
    return path;
}

int distinctColours(const std::wstring& pngPath) {
    auto factory = wicFactory();
    ComPtr<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromFilename(pngPath.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                             decoder.put()),
          "decoder");
    ComPtr<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.put()), "frame");
    ComPtr<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(converter.put()), "converter");
    // A fixed 32-bit format makes one pixel exactly one UINT, whatever the PNG stores, so the set
    // below compares whole pixels.
    check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                WICBitmapPaletteTypeCustom),
          "convert");
    UINT width = 0, height = 0;
    converter->GetSize(&width, &height);
    std::vector<UINT> pixels(size_t(width) * height);
    check(converter->CopyPixels(nullptr, width * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data())),
          "pixels");
    return int(std::set<UINT>(pixels.begin(), pixels.end()).size());
}

namespace {
HWND awaitedWindow = nullptr;
std::function<void()> whenAwaitedShows;

void CALLBACK awaitShowing(HWND, UINT, UINT_PTR id, DWORD) {
    if (!IsWindowVisible(awaitedWindow)) return;
    // Stopped before the action runs, since the action may pump messages and let the timer fire
    // again. Emptying the variable first also lets the action arm a new wait.
    KillTimer(nullptr, id);
    std::exchange(whenAwaitedShows, nullptr)();
}
}  // namespace

void whenShown(HWND window, std::function<void()> action) {
    awaitedWindow = window;
    whenAwaitedShows = std::move(action);
    // With no window the system picks the timer's id and hands it to the callback, which kills it
    // by that id.
    SetTimer(nullptr, 0, 20, awaitShowing);
}

namespace {
std::function<void(HMENU)> whileMenuUp;
std::vector<WPARAM> keysForMenu;
HMENU menuUp = nullptr;
}  // namespace

void whenMenuUp(std::function<void()> action) {
    whenMenuUp([action = std::move(action)](HMENU) { action(); }, {});
}

// With keys Down and Right, the first tick that sees the menu stores its handle, posts both keys
// and returns; the next tick, 100 ms later, runs the action and ends the menu. Without keys it all
// happens in one tick.
void whenMenuUp(std::function<void(HMENU menu)> action, std::vector<WPARAM> keys) {
    whileMenuUp = std::move(action);
    keysForMenu = std::move(keys);
    menuUp = nullptr;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (!menu || !IsWindowVisible(menu)) return;
        if (!menuUp) {
            // Kept from the first sighting: once a sub-menu is open, the search by class may find
            // that window instead.
            menuUp = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            // The menu's own loop takes the keys; the action waits a tick for what they open.
            if (!keysForMenu.empty()) {
                for (WPARAM key : std::exchange(keysForMenu, {})) {
                    PostMessageW(menu, WM_KEYDOWN, key, 1);
                    PostMessageW(menu, WM_KEYUP, key, LPARAM(0xC0000001));
                }
                return;
            }
        }
        KillTimer(nullptr, timer);
        if (auto action = std::exchange(whileMenuUp, nullptr)) action(menuUp);
        // Ends the menu's modal loop, so the call that opened the menu can return to the test.
        EndMenu();
    });
}

// A null menu has a count of -1, so the result is empty. Captions are cut at 255 characters.
std::vector<std::wstring> menuEntries(HMENU menu) {
    std::vector<std::wstring> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = L"";
        // Built anew for each entry because the call overwrites cch with the caption's length.
        MENUITEMINFOW info{sizeof info, MIIM_FTYPE | MIIM_STATE | MIIM_STRING};
        info.dwTypeData = caption;
        info.cch = UINT(std::size(caption));
        GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            entries.emplace_back(L"-");
        else
            entries.push_back(((info.fState & MFS_CHECKED) ? L"\u2713" : L"") + std::wstring(caption));
    }
    return entries;
}

}  // namespace guitest
