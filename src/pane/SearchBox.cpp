/*
 * Turns the text of one edit box into a file search or a web search. The constructor puts three
 * buttons on the bar and hooks the box's messages; the buttons and the Enter key all end in act,
 * which reads the box at that moment, so no typed text is kept here. Web addresses are built from
 * a small record for each service.
 */
#include "pane/SearchBox.h"

#include "core/WebQuery.h"
#include "files/FileUtil.h"
#include "imaging/SmallIcons.h"
#include "platform/controls/ToolBar.h"
#include "platform/win/TextFile.h"
#include "platform/win/WindowText.h"
#include "services/Services.h"
#include "services/SettingKeys.h"
#include "services/Settings.h"
#include "services/TextTable.h"

namespace {
struct WebSearch {
    const wchar_t* hostKey;
    const wchar_t* defaultHost;
    const char* path;
    const char* queryKey;
};
constexpr WebSearch baidu{settingkeys::baiduHost, L"www.baidu.com", "/baidu", "word"};
constexpr WebSearch google{settingkeys::googleHost, L"www.google.com", "/search", "q"};

// The query goes as the bytes of the program's code page, as both services read it.
std::wstring addressOf(const WebSearch& search, const std::wstring& text) {
    // A host kept in the common settings wins; when that value is empty, the record's default host
    // is used.
    const std::wstring configured = settings().common(search.hostKey);
    return fromGbk(webSearchAddress(toGbk(configured.empty() ? search.defaultHost : configured), search.path,
                                    search.queryKey, encodeWebQuery(toGbk(text))));
}
}  // namespace

SearchBox::SearchBox(HWND box, ToolBar& bar, std::function<void(const std::wstring& text)> searchFiles,
                     const std::function<void()>& fitBar)
    : searchFiles_(std::move(searchFiles)),
      box_(box),
      boxHook_(box_, [this](HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
          return onBoxMessage(box, message, wParam, lParam);
      }) {
    const struct {
        Button button;
        SmallIcons::Slot glyph;
        std::wstring hint;
    } buttons[] = {
        {SearchHere, SmallIcons::searchHere, texts().txtSearchFilesHere()},
        {Baidu, SmallIcons::baiduSearch, texts().txtBaiduSearch()},
        {Google, SmallIcons::googleSearch, texts().txtGoogleSearch()},
    };
    // The lambda copies the button's value, since the array is gone once the constructor returns.
    for (const auto& b : buttons)
        bar.item(bar.addButton(L"", [this, button = b.button] { act(button); }, b.glyph)).hint = b.hint;
    bar.refresh();
    fitBar();
}

void SearchBox::act(Button button) {
    // An empty box shows the prompt, which is nothing to search for; nor are blanks alone.
    const std::wstring text = windowText(box_);
    // Only the space character counts as blank, and nothing is trimmed here: " a " is passed on
    // with both its spaces.
    if (text.find_first_not_of(L' ') == std::wstring::npos) return;
    switch (button) {
    case SearchHere: searchFiles_(text); break;
    case Baidu: fileutil::openDocument(addressOf(baidu, text)); break;
    case Google: fileutil::openDocument(addressOf(google, text)); break;
    }
}

LRESULT SearchBox::onBoxMessage(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            act(SearchHere);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r') return 0;  // no beep
        break;
    // The default handling runs first and its result is kept, then the box is emptied. A search
    // that moves the focus away loses nothing, since act works on its own copy of the text.
    case WM_KILLFOCUS: {
        const LRESULT result = DefSubclassProc(box, message, wParam, lParam);
        SetWindowTextW(box, L"");
        return result;
    }
    }
    return DefSubclassProc(box, message, wParam, lParam);
}
