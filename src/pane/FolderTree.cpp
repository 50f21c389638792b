/*
 * Finds the Desktop and My Computer nodes whenever the shell tree has filled, and opens the tree
 * the first time. A node counts as a drive only as a direct child of the computer node, so until
 * that is found no bar is drawn and no hint tells the disk space. Hint and drawing share this
 * test, and both ask the disk anew each time they need a figure.
 */
#include "pane/FolderTree.h"

#include <shlobj.h>

#include "core/DriveBar.h"
#include "files/FileUtil.h"
#include "platform/controls/BarDrawing.h"
#include "platform/controls/Paint.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"

namespace {
constexpr int itemHeight = 20;
}  // namespace

bool FolderTree::onFilled() {
    TreeView_SetItemHeight(tree_.treeView(), itemHeight);
    desktopNode_ = tree_.root();
    // The computer node is known only by its caption, so the name comes from its CSIDL and not
    // from a fixed text.
    if (!computerNode_ && desktopNode_) {
        const std::wstring computerName = fileutil::specialFolderDisplayName(CSIDL_DRIVES);
        for (HTREEITEM node = tree_.firstChild(desktopNode_); node; node = tree_.nextSibling(node))
            if (tree_.text(node) == computerName) {
                computerNode_ = node;
                break;
            }
    }
    // Later fills stop here; going on would throw the user's selection back to the Desktop each
    // time.
    if (filledOnce_) return false;
    filledOnce_ = true;
    if (computerNode_) tree_.expand(computerNode_);
    tree_.select(desktopNode_);
    return true;
}

void FolderTree::onSelecting(HTREEITEM node, bool& allow) const {
    if (node && tree_.text(node) == L"    ") allow = false;
}

std::optional<wchar_t> FolderTree::readyDriveOf(HTREEITEM node) const {
    if (!computerNode_ || tree_.parent(node) != computerNode_) return std::nullopt;
    // The letter is read from the caption, and a node without one is no drive; for C the folder
    // tested is C:\.
    const auto letter = driveLetterOfNode(tree_.text(node));
    // A drive that is not ready (no disc) has no root folder.
    if (!letter || !fileutil::directoryExists(std::wstring{*letter, L':', L'\\'})) return std::nullopt;
    return letter;
}

void FolderTree::onPointerMoved(POINT client) {
    const bool on = switches().isOn(OptionSwitches::Switch::TreeTips);
    hint_.setOn(on);
    if (!on) return;
    const HTREEITEM node = tree_.nodeAt(client);
    // Moves within one node end here, so the disk is asked only when another node is entered.
    if (!node || node == hintNode_) return;
    std::wstring text = tree_.text(node);
    if (const auto drive = readyDriveOf(node)) text += L"\t\r" + fileutil::diskSpaceText(*drive);
    hint_.showNow(text);
    hintNode_ = node;
}

void FolderTree::drawNode(HTREEITEM node, DrawStage stage, HDC dc, const RECT& textRect, bool& defaultDraw) {
    if (stage != DrawStage::PostPaint || node == tree_.selected()) return;
    const auto drive = readyDriveOf(node);
    if (!drive) return;
    const DriveBar drawn =
        driveBar({textRect.left, textRect.top, textRect.right, textRect.bottom}, fileutil::diskUsedPercent(*drive));
    const auto rect = [](const BarRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; };
    // The control has already painted its caption by this stage, so that is wiped first; then come
    // the used part, the frame over its edges and the caption on top.
    fillSolid(dc, textRect, RGB(255, 255, 255));
    fillSolid(dc, rect(drawn.used), colours_.highlight);
    bardrawing::frame(dc, rect(drawn.bar), colours_.border);

    RECT client;
    GetClientRect(tree_.treeView(), &client);
    // The indent moves the caption right of where the control had it, so it may run on to the
    // window's edge.
    RECT text{textRect.left + driveBarTextIndent, textRect.top, client.right, textRect.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::wstring caption = tree_.text(node);
    DrawTextW(dc, caption.c_str(), int(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    defaultDraw = false;
}

void FolderTree::applySkinColours(const SkinColours& colours) {
    colours_ = colours;
    // Only drawNode reads the colours, so they show once the tree repaints.
    InvalidateRect(tree_.treeView(), nullptr, TRUE);
}
