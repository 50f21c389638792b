#include "pane/SearchBox.h"

#include <cstring>

#include <gtest/gtest.h>

#include "imaging/SmallIcons.h"
#include "pane/PaneSelection.h"
#include "platform/controls/ToolBar.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"
#include "support/ShellRecorder.h"

using namespace std::chrono_literals;

namespace {
std::wstring clipboardText() {
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void setClipboardText(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// The common controls of version 6 for the windows made while it lives, as the program's
// manifest asks for them: only their edit box shows a prompt.
class CommonControls6 {
public:
    explicit CommonControls6(const std::wstring& manifest) {
        ACTCTXW context{sizeof context};
        context.lpSource = manifest.c_str();
        handle_ = CreateActCtxW(&context);
        if (handle_ != INVALID_HANDLE_VALUE) ActivateActCtx(handle_, &cookie_);
    }
    ~CommonControls6() {
        if (handle_ == INVALID_HANDLE_VALUE) return;
        DeactivateActCtx(0, cookie_);
        ReleaseActCtx(handle_);
    }
    CommonControls6(const CommonControls6&) = delete;
    CommonControls6& operator=(const CommonControls6&) = delete;

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie_ = 0;
};

std::wstring commonControls6Manifest(const TempFolder& folder) {
    return folder.writeFile(L"controls6.manifest",
                     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0"><dependency>)"
                     R"(<dependentAssembly><assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls")"
                     R"( version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>)"
                     R"(</dependentAssembly></dependency></assembly>)");
}

class SearchBoxTest : public SelectionTest {
protected:
    SearchBoxTest() : controls6(commonControls6Manifest(folder)) { dir = folder.makeFolder(L"Work"); }

    HWND box() const { return pane->controls().searchBox(); }
    const ToolBar& buttons() const { return pane->controls().searchButtons(); }
    // The user puts the text into the box, as typed.
    void type(const std::wstring& text) {
        SetFocus(box());
        ASSERT_EQ(GetFocus(), box());
        SetWindowTextW(box(), text.c_str());
    }
    void click(SearchBox::Button button) {
        const RECT r = buttons().itemRect(button);
        ASSERT_FALSE(IsRectEmpty(&r)) << "the button is on the bar";
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(buttons().handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(buttons().handle(), WM_LBUTTONUP, 0, at);
    }
    void pressEnter() {
        SendMessageW(box(), WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(box(), WM_CHAR, L'\r', 1);
    }
    std::wstring prompt() const {
        wchar_t cue[64] = L"";
        SendMessageW(box(), EM_GETCUEBANNER, WPARAM(cue), 64);
        return cue;
    }

    CommonControls6 controls6;
    std::wstring dir;
};
}  // namespace

// The glyph buttons sit at the right end of the box with their hints, the box centres its
// text and shows the prompt while empty.
TEST_F(SearchBoxTest, ButtonsStandAtTheRightEndOfTheBox) {
    openAt(dir);
    struct Case {
        SearchBox::Button button;
        SmallIcons::Slot glyph;
        std::wstring hint;
    } cases[] = {
        {SearchBox::SearchHere, SmallIcons::searchHere, texts().txtSearchFilesHere()},
        {SearchBox::Baidu, SmallIcons::baiduSearch, texts().txtBaiduSearch()},
        {SearchBox::Google, SmallIcons::googleSearch, texts().txtGoogleSearch()},
    };
    ASSERT_EQ(buttons().itemCount(), 3);
    RECT boxRect, barRect;
    GetWindowRect(box(), &boxRect);
    GetWindowRect(buttons().handle(), &barRect);
    EXPECT_LE(boxRect.right, barRect.left + 2);
    EXPECT_EQ(GetParent(box()), GetParent(buttons().handle()));
    RECT searchBar;
    GetWindowRect(GetParent(box()), &searchBar);
    EXPECT_LE(searchBar.right - barRect.right, 4) << "at the right end";
    int left = -1;
    for (const Case& c : cases) {
        const BarItem& item = buttons().item(c.button);
        EXPECT_EQ(item.imageIndex, c.glyph);
        EXPECT_EQ(item.hint, c.hint);
        const RECT r = buttons().itemRect(c.button);
        EXPECT_FALSE(IsRectEmpty(&r)) << "every button shows";
        EXPECT_GT(r.left, left) << "left to right";
        left = r.left;
    }
    EXPECT_NE(GetWindowLongW(box(), GWL_STYLE) & ES_CENTER, 0);
    EXPECT_EQ(prompt(), L"在此搜索文件...");
    EXPECT_EQ(guitest::windowText(box()), L"");

    guitest::pumpQueue();
    const std::wstring empty = guitest::saveScreenshot(pane->handle(), L"search-box-prompt");
    EXPECT_GT(guitest::distinctColours(empty), 4);
    type(L"中文 report");
    guitest::pumpQueue();
    guitest::saveScreenshot(pane->handle(), L"search-box-text");
    EXPECT_TRUE(reportedErrors.empty());
}

// The web buttons open the service's address for the GBK bytes of the text in the default
// browser, on the host of its setting or the compiled-in one.
TEST_F(SearchBoxTest, WebButtonsOpenTheEncodedQueryOnTheirHost) {
    openAt(dir);
    struct Case {
        SearchBox::Button button;
        const wchar_t* hostKey;
        std::wstring host;
        std::wstring address;
    } cases[] = {
        {SearchBox::Baidu, L"BaiduHost", L"127.0.0.1:8181", L"http://127.0.0.1:8181/baidu?word=%d6%d0%ce%c4+a%26b"},
        {SearchBox::Google, L"GoogleHost", L"127.0.0.1:8182", L"http://127.0.0.1:8182/search?q=%d6%d0%ce%c4+a%26b"},
        {SearchBox::Baidu, L"BaiduHost", L"", L"http://www.baidu.com/baidu?word=%d6%d0%ce%c4+a%26b"},
        {SearchBox::Google, L"GoogleHost", L"", L"http://www.google.com/search?q=%d6%d0%ce%c4+a%26b"},
    };
    setClipboardText(L"kept");
    for (const Case& c : cases) {
        settings().setCommon(c.hostKey, c.host);
        ShellRecorder shell;
        type(L"中文 a&b");
        click(c.button);
        ASSERT_EQ(shell.requests.size(), 1u) << testing::PrintToString(c.address);
        EXPECT_EQ(shell.requests[0].verb, L"Open");
        EXPECT_EQ(shell.requests[0].file, c.address);
        EXPECT_EQ(shell.requests[0].parameters, L"");
        EXPECT_EQ(guitest::windowText(box()), L"中文 a&b") << "the text stays while the box has the focus";
    }
    EXPECT_EQ(clipboardText(), L"kept") << "a web search leaves the clipboard alone";
    EXPECT_TRUE(reportedErrors.empty());
}

// While the box shows the prompt no button does anything, nor does Enter.
TEST_F(SearchBoxTest, EmptyBoxStartsNothing) {
    openAt(dir);
    setClipboardText(L"kept");
    ShellRecorder shell;
    type(L"");
    for (SearchBox::Button button : {SearchBox::SearchHere, SearchBox::Baidu, SearchBox::Google}) click(button);
    pressEnter();
    SetFocus(pane->list().listView());
    click(SearchBox::Google);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_EQ(clipboardText(), L"kept");
    EXPECT_TRUE(reportedErrors.empty());
}

// Enter, or the first button, asks for a tab searching the pane's folder for the text. The
// clipboard and the box's text stay as they were, however often Enter is pressed; leaving the
// box brings the prompt back and searches nothing more.
TEST_F(SearchBoxTest, EnterOpensASearchTabOnThePanesFolder) {
    openAt(dir);
    setClipboardText(L"kept");
    ShellRecorder shell;
    for (bool byButton : {false, true, false}) {
        type(L"report.doc");
        if (byButton)
            click(SearchBox::SearchHere);
        else
            pressEnter();
        guitest::pumpQueue();
        EXPECT_EQ(guitest::windowText(box()), L"report.doc") << "nothing typed into the box";
    }
    ASSERT_EQ(host.opened.size(), 3u);
    for (const FolderTarget& target : host.opened) {
        EXPECT_TRUE(target.isSearch());
        EXPECT_EQ(target.searchText(), L"report.doc");
        EXPECT_EQ(withTrailingBackslash(target.path()), withTrailingBackslash(dir));
    }
    EXPECT_EQ(clipboardText(), L"kept");
    EXPECT_TRUE(shell.requests.empty()) << "no system search window";

    SetFocus(pane->list().listView());
    guitest::pumpQueue();
    EXPECT_EQ(guitest::windowText(box()), L"") << "the prompt shows again";
    EXPECT_EQ(prompt(), texts().txtSearchFilesHere());
    EXPECT_EQ(host.opened.size(), 3u) << "no further search";
    EXPECT_TRUE(reportedErrors.empty());
}

// Blanks alone are nothing to search for.
TEST_F(SearchBoxTest, BlanksSearchNothing) {
    openAt(dir);
    ShellRecorder shell;
    type(L"   ");
    pressEnter();
    click(SearchBox::Google);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(shell.requests.empty());
}

// A place without a file-system path, such as My Computer, has nothing to walk: the user is
// told so and no tab opens.
TEST_F(SearchBoxTest, AVirtualFolderIsNotSearched) {
    openAt(dir);
    PIDLIST_ABSOLUTE drives = nullptr;
    ASSERT_HRESULT_SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives));
    pane->list().setIdList(drives);
    waitListed(pane->list());
    CoTaskMemFree(drives);
    ASSERT_EQ(pane->list().path(), L"");
    type(L"report.doc");
    pressEnter();
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.messages, std::vector<std::wstring>{texts().txtSearchNeedsFolder()});
}

// The shell refusing a web address ends the click with the program's error box.
TEST_F(SearchBoxTest, RefusedAddressShowsTheError) {
    openAt(dir);
    ShellRecorder shell(31, ERROR_NO_ASSOCIATION);
    type(L"report");
    click(SearchBox::Baidu);
    ASSERT_EQ(reportedErrors.size(), 1u);
    EXPECT_EQ(reportedErrors[0].rfind(L"无法打开“", 0), 0u) << testing::PrintToString(reportedErrors[0]);
}
