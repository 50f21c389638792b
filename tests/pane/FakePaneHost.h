#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <shlobj.h>

#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/PreviewWindow.h"
#include "pane/FolderPane.h"
#include "pane/PaneHost.h"
#include "support/GuiTest.h"
#include "support/ListProbes.h"
#include "support/ServicesFixture.h"

// Stands in for the tab manager: records the tabs a pane asks for, the captions it gives and
// the messages it shows; its closed tabs are what a test puts there.
class FakePaneHost final : public PaneHost {
public:
    void openTab(const FolderTarget& target) override { opened.push_back(target); }
    void setCaption(const FolderPane&, const std::wstring& caption) override {
        captions.push_back(caption);
        if (onCaption) onCaption();
    }
    void folderShown(const FolderPane&) override {}
    const SkinColours& skinColours() const override { return colours; }
    const std::wstring& desktopPath() const override { return desktop; }
    void showMessage(const std::wstring& text) override {
        messages.push_back(text);
        if (onMessage) onMessage();
    }
    PreviewWindow& previewWindow() override { return preview; }

    void addQuickLaunchShortcut(const std::wstring& path) override { quickLaunchShortcuts.push_back(path); }
    std::span<const ClosedTab> closedTabs() const override { return closed; }
    void reopenClosedTab(std::size_t index) override { reopened.push_back(index); }

    std::vector<FolderTarget> opened;
    std::vector<std::wstring> captions;
    std::function<void()> onCaption;
    std::vector<std::wstring> messages;
    std::function<void()> onMessage;
    std::vector<std::wstring> quickLaunchShortcuts;
    std::vector<ClosedTab> closed;
    std::vector<std::size_t> reopened;
    SkinColours colours = SkinColours::plain();
    std::wstring desktop = withTrailingBackslash(fileutil::specialFolderPath(CSIDL_DESKTOP));
    PreviewWindow preview;
};

// A folder pane on a window of its own, with a fake host and no main window.
class PaneTest : public ServicesFixture {
protected:
    PaneTest() : sheet(L"pane", 1000, 700) { ShowWindow(sheet.handle(), SW_SHOWNORMAL); }
    ~PaneTest() override { pane.reset(); }

    FolderPane& make() {
        pane.reset();
        pane = std::make_unique<FolderPane>(sheet.handle(), L"FF1234567", host);
        pane->fitToParent();
        return *pane;
    }
    // The pane shows the folder with its items (a start folder comes on a timer tick).
    bool shows(const std::wstring& path) {
        return guitest::pumpUntil(
            [&] {
                return withTrailingBackslash(pane->list().path()) == withTrailingBackslash(path) &&
                       !pane->list().listing();
            },
            std::chrono::seconds(10));
    }
    // The list's folder is read.
    bool listed() {
        return guitest::pumpUntil([&] { return !pane->list().listing(); }, std::chrono::seconds(10));
    }

    guitest::TestWindow sheet;
    FakePaneHost host;
    std::unique_ptr<FolderPane> pane;
};
