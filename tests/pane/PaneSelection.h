#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "pane/FakePaneHost.h"

// A pane on a folder of files, and the selection as the user makes it.
class SelectionTest : public PaneTest {
protected:
    FolderPane& openAt(const std::wstring& path) {
        FolderPane& p = pane ? *pane : make();
        p.open(FolderTarget::atPath(path));
        EXPECT_TRUE(shows(path));
        return p;
    }
    int rowOf(const std::wstring& name) const {
        for (int row = 0; row < pane->list().count(); ++row)
            if (pane->list().displayName(row) == name) return row;
        return -1;
    }
    // Only these, selected one after the other.
    void selectOnly(const std::vector<std::wstring>& names) {
        ShellList& list = pane->list();
        list.clearSelection();
        for (const std::wstring& name : names) {
            const int row = rowOf(name);
            ASSERT_GE(row, 0) << testing::PrintToString(name);
            ListView_SetItemState(list.listView(), row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    bool pressKey(WPARAM key, std::initializer_list<int> modifiers = {}) {
        const guitest::HeldKeys held(modifiers);
        const MSG msg = guitest::keyMessage(pane->list().listView(), WM_KEYDOWN, key);
        if (pane->preTranslateMessage(msg)) return true;
        SendMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return false;
    }
};

// The names the shell gets wrong most easily: command characters, percent signs, and
// characters the GBK code page cannot hold.
inline const std::wstring ampersandName = L"R&D 100%.txt";
inline const std::wstring percentName = L"%OS% 旧.txt";
inline const std::wstring emojiName = L"한 😀 ελ.txt";
