/*
 * Keeps a row of buttons in step with the list's folder and swaps it for an edit box while a path
 * is typed. rebuild() works out the root, captions and targets from the list and the tree, then
 * fit() decides which buttons the width allows. Clicks, menu entries and typed paths go to
 * openPlace_; only the root goes through the tree. The box's visibility is the editing state, and
 * losing the focus is what ends it, by way of a timer that calls endEdit().
 */
#include "pane/PathBar.h"

#include <algorithm>
#include <optional>

#include "core/PathSegments.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "imaging/Imaging.h"
#include "imaging/SmallIcons.h"
#include "platform/controls/ToolBar.h"
#include "platform/shell/ShellList.h"
#include "platform/shell/ShellTree.h"
#include "platform/win/ErrorReport.h"
#include "platform/shell/ShellLocation.h"
#include "platform/win/WindowText.h"
#include "services/Services.h"
#include "services/TextTable.h"

namespace {
constexpr unsigned editExitDelayMs = 66;

std::wstring upperCase(std::wstring text) {
    CharUpperBuffW(text.data(), DWORD(text.size()));
    return text;
}

// The first call gives the size with the closing null, or 0 when there is no such variable. The
// second gives the length without the null, which resize() then trims off: a three-letter value
// gives 4, then 3.
std::optional<std::wstring> environmentVariable(std::wstring_view name) {
    const std::wstring variable(name);
    const DWORD size = GetEnvironmentVariableW(variable.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(variable.c_str(), value.data(), size));
    return value;
}

}  // namespace

PathBar::PathBar(ToolBar& bar, ShellList& list, ShellTree& tree, std::function<bool(const std::wstring&)> openPlace)
    : bar_(bar),
      list_(list),
      openPlace_(std::move(openPlace)),
      tree_(tree),
      editExitTimer_([this] { endEdit(); }) {
    rootButton_ = BarItemRef(bar_, bar_.addButton(L"", [this] { selectRoot(); }, SmallIcons::pathRootSlot));
    hiddenMenu_.setImageList(smallIcons().list());
    hiddenMenu_.setFont(texts().uiFont());
    hiddenMenu_.onPopup = [this] { fillHiddenMenu(); };
    hiddenButton_ = BarItemRef(bar_, bar_.addDropDown(L"\u00AB", hiddenMenu_));
    hiddenButton_->visible = false;
    // All the buttons are made once and hidden; later only their captions, targets and visibility
    // change. The handlers capture the index, not a path, so a click opens whatever target the
    // slot holds by then.
    for (int i = 0; i < maxPathSegments; ++i) {
        PopupMenu& menu = segmentMenus_[size_t(i)];
        menu.setImageList(smallIcons().list());
        menu.setFont(texts().uiFont());
        menu.onPopup = [this, i] { runGuarded([&] { fillSegmentMenu(i); }); };
        const int index = bar_.addDropDown(L"", menu, i == 0 ? SmallIcons::firstSegmentSlot : -1);
        segmentButtons_[size_t(i)] = BarItemRef(bar_, index);
        segmentButtons_[size_t(i)]->onClick = [this, i] { openPlace_(segmentTargets_[size_t(i)]); };
        segmentButtons_[size_t(i)]->visible = false;
    }
    editButton_ = BarItemRef(bar_, bar_.addButton(L"\u2026", [this] { beginEdit(); }));
    // Made without WS_VISIBLE, so the bar starts out not editing.
    pathEdit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, bar_.handle(),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(pathEdit_, WM_SETFONT, WPARAM(texts().uiFont()), FALSE);
    pathEditSubclass_ = std::make_unique<WindowSubclass>(
        pathEdit_, [this](HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
            return onPathEditMessage(edit, message, wParam, lParam);
        });
    fit();
}

// Rebuilds nothing itself. Until computerNode is set, rebuild() takes the tree's selected node as
// the root and shows no segments.
void PathBar::setTreeNodes(HTREEITEM desktopNode, HTREEITEM computerNode) {
    desktopNode_ = desktopNode;
    computerNode_ = computerNode;
}

void PathBar::fillSegmentMenu(int segment) {
    // Listed when dropped down rather than on every folder change: a segment may stand for a
    // folder of many thousand entries.
    PopupMenu& menu = segmentMenus_[size_t(segment)];
    menu.clear();
    for (const std::wstring& folder : fileutil::subFolders(segmentTargets_[size_t(segment)])) {
        const int index = menu.addButton(lastFolderName(folder), [this, folder] { openPlace_(folder); },
                                         SmallIcons::subFolderSlot);
        menu.item(index).hint = folder;
        // All sub-folder entries share one image slot, so the icon is fetched for the first folder
        // listed and then reused for the life of this bar.
        if (!subFolderIconCopied_) {
            SHFILEINFOW info{};
            SHGetFileInfoW(folder.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
            smallIcons().copyIntoSlot(SmallIcons::subFolderSlot, systemImageList(SHGFI_SMALLICON), info.iIcon);
            subFolderIconCopied_ = true;
        }
    }
}

void PathBar::fillHiddenMenu() {
    hiddenMenu_.clear();
    // fit() hides folders from the left, so the hidden ones are an unbroken run that ends at the
    // first visible or unused slot. With five folders and the first two hidden, the menu lists
    // slots 0 and 1.
    for (int i = 0; i < maxPathSegments && !segmentTargets_[size_t(i)].empty() && !segment(i).visible; ++i) {
        const std::wstring& target = segmentTargets_[size_t(i)];
        const int index = hiddenMenu_.addButton(segment(i).caption, [this, target] { openPlace_(target); },
                                                segment(i).imageIndex);
        hiddenMenu_.item(index).hint = target;
    }
}

void PathBar::rebuild() {
    SendMessageW(bar_.handle(), WM_SETREDRAW, FALSE, 0);
    // Turns drawing back on and repaints on every way out, an exception included.
    struct Resume {
        HWND bar;
        ~Resume() {
            SendMessageW(bar, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(bar, nullptr, TRUE);
        }
    } resume{bar_.handle()};

    const std::wstring path = list_.path();
    const HTREEITEM selected = tree_.selected();
    const HIMAGELIST system = systemImageList(SHGFI_SMALLICON);
    std::vector<PathSegment> segments;
    pathFolders_.clear();
    // A list without a path, the desktop node, or a tree whose computer node is not known yet has
    // no folder buttons: the selected node alone becomes the root.
    if (!path.empty() && selected != desktopNode_ && computerNode_) {
        rootNode_ = computerNode_;
        segments = pathSegments(path, maxPathSegments);
        for (const PathPart& part : pathPartsOf(path)) pathFolders_.emplace_back(part.name);
        // The drive's icon for the first segment, from its node under My Computer.
        if (!segments.empty()) {
            // The difference in counts leads to the folder the first segment stands for: three
            // folders and three segments give index 0. Both sides are upper-cased, so the match
            // ignores case.
            const std::wstring drive = upperCase(pathFolders_[pathFolders_.size() - segments.size()]);
            for (HTREEITEM node = tree_.firstChild(computerNode_); node; node = tree_.nextSibling(node))
                if (upperCase(tree_.text(node)).find(drive) != std::wstring::npos) {
                    smallIcons().copyIntoSlot(SmallIcons::firstSegmentSlot, system, tree_.imageIndex(node));
                    break;
                }
        }
    } else {
        rootNode_ = selected;
    }
    if (rootNode_) {
        rootButton_->caption = tree_.text(rootNode_);
        smallIcons().copyIntoSlot(SmallIcons::pathRootSlot, system, tree_.imageIndex(rootNode_));
    }
    // Goes over unused slots too, to clear what a longer path left there. An empty target marks a
    // slot as unused for fit() and fillHiddenMenu().
    for (int i = 0; i < maxPathSegments; ++i) {
        BarItem& button = segmentButtons_[size_t(i)].item();
        const bool shown = i < int(segments.size());
        button.caption = shown ? segments[size_t(i)].caption : std::wstring();
        button.hint = segmentTargets_[size_t(i)] = shown ? segments[size_t(i)].path : std::wstring();
    }
    fit();
}

// Starts afresh each time: shows every folder of the path, measures, then hides from the left
// until the rest fits. Say the buttons want 460 in a bar of 400 and "«" takes 20: 80 must go.
// Hiding folders of 50 and 60 leaves 30, then -30, and the loop stops with two hidden.
void PathBar::fit() {
    const bool typing = editing();
    int used = 0;
    for (int i = 0; i < maxPathSegments; ++i) {
        const bool inPath = !segmentTargets_[size_t(i)].empty();
        segmentButtons_[size_t(i)]->visible = inPath && !typing;
        used += inPath;
    }
    hiddenButton_->visible = false;
    bar_.refresh();
    RECT bar;
    GetClientRect(bar_.handle(), &bar);
    // Only as many as the room asks for go behind "«", which takes room too; the folder shown stays.
    int over = bar_.preferredWidth() - int(bar.right);
    if (!typing && over > 0 && used > 1) {
        hiddenButton_->visible = true;
        over += bar_.itemWidth(hiddenButton_.index());
        // The bound leaves out the last folder in the path, which stays even when the bar is still
        // too narrow.
        for (int i = 0; i + 1 < used && over > 0; ++i) {
            over -= bar_.itemWidth(segmentButtons_[size_t(i)].index());
            segmentButtons_[size_t(i)]->visible = false;
        }
        bar_.refresh();
    }
    if (typing) {
        // The box takes the place of the root and the segments, after Back and Forward.
        const RECT before = bar_.itemRect(rootButton_.index() - 1);
        MoveWindow(pathEdit_, before.right + 2, 1, std::max(40L, bar.right - 100), bar.bottom - 2, TRUE);
    }
}

// The root is known as a tree node rather than a path, so it is opened by selecting it in the
// tree.
void PathBar::selectRoot() {
    if (rootNode_) tree_.select(rootNode_);
}

// IsWindowVisible() takes the parent windows into account, so this is also false while the bar
// itself is hidden.
bool PathBar::editing() const { return IsWindowVisible(pathEdit_) != FALSE; }

void PathBar::beginEdit() {
    rootButton_->visible = editButton_->visible = false;
    // Shown before fit(), which asks editing() whether to hide the segments and place the box.
    ShowWindow(pathEdit_, SW_SHOW);
    fit();
    SetWindowTextW(pathEdit_, list_.path().c_str());
    SetFocus(pathEdit_);
    SendMessageW(pathEdit_, EM_SETSEL, 0, -1);
}

// What was typed is resolved against the list's folder and the environment variables. An empty
// result or the folder already shown opens nothing and just hands the focus back to the list.
void PathBar::commitTypedPath() {
    const std::wstring path = typedPathToPath(windowText(pathEdit_), list_.path(), environmentVariable);
    if (!path.empty() && path != list_.path()) {
        // A message put up while the place is opened takes the focus from the box; the flag stops
        // that from ending the typing.
        reportingTypedPath_ = true;
        const bool opened = openPlace_(path);
        reportingTypedPath_ = false;
        if (!opened) {
            SetFocus(pathEdit_);  // to correct what was typed
            return;
        }
    }
    // No call to endEdit() is needed: the box losing the focus starts the timer that makes it.
    SetFocus(list_.listView());
}

void PathBar::endEdit() {
    rootButton_->visible = editButton_->visible = true;
    // Must come before rebuild(), whose fit() would otherwise still find the box visible and keep
    // the segments hidden.
    ShowWindow(pathEdit_, SW_HIDE);
    rebuild();
}

LRESULT PathBar::onPathEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            commitTypedPath();
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            // Moving the focus is enough to cancel: the typed text is not read, and endEdit()
            // follows from the lost focus.
            SetFocus(list_.listView());
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == L'\r' || wParam == 27) return 0;  // no beep
        break;
    case WM_KILLFOCUS:
        // Ended a moment later, so that a click that took the focus lands first.
        if (!reportingTypedPath_) editExitTimer_.startOnce(editExitDelayMs);
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

RECT PathBar::segmentRect(int i) const { return bar_.itemRect(segmentButtons_[size_t(i)].index()); }

RECT PathBar::hiddenFoldersRect() const { return bar_.itemRect(hiddenButton_.index()); }

HWND PathBar::barHandle() const { return bar_.handle(); }

void PathBar::applySkinColours(const SkinColours& colours) {
    for (PopupMenu& menu : segmentMenus_) menu.setColours(colours);
    hiddenMenu_.setColours(colours);
}
