/*
 * Builds a page with a title bar and its menu, an icon list showing one group's folder, and a row
 * of bars that choose the group. selectGroup sets group_, which drawing, adding, deleting and icon
 * choice read, and groupFolder_, which the row filter compares with the list's folder. Presses on
 * the list reach openShortcut through a window subclass, and drops reach addShortcut through
 * ShortcutDropTarget. Menu commands work on the list's selection, and the icon picker is refilled
 * when its submenu pops up. start must follow construction, as it creates the folders and shows
 * the first group.
 */
#include "app/QuickLaunchPad.h"

#include <algorithm>

#include <windowsx.h>

#include "app/MessageDialog.h"
#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "files/FileUtil.h"
#include "files/QuickLaunchFolders.h"
#include "pane/FileOperations.h"
#include "platform/win/ComObject.h"
#include "platform/shell/DragDrop.h"
#include "platform/win/ErrorReport.h"
#include "platform/controls/Paint.h"
#include "platform/shell/ShellLocation.h"
#include "services/OptionSwitches.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/TextTable.h"

namespace {
constexpr int groupBarWidth = 44, groupBarHeight = 10, groupRowHeight = 20, groupBarGap = 8;
// Interval in milliseconds given to tipTimer_, whose callback is hideTipWhenAway.
constexpr int tipClearIntervalMs = 1589;
// The icon picker: columns of six 60-pixel cells, the links in a row below them.
constexpr int pickerCell = 60, pickerRows = 6, pickerLinkRowHeight = 24, pickerPictureMax = 48;
constexpr COLORREF hintColour = RGB(192, 192, 192);
constexpr COLORREF pictureFrameColour = 0xE7E7E7;
// Where a shortcut's picture goes: a box of this size centred on the list's icon room, the
// picture inset 11 and 6, inside a white frame inset 5 and 4.
constexpr SIZE pictureBox{54, 44};
constexpr wchar_t linkExtension[] = L".lnk";

// Dropped files and folders get shortcuts; the source never moves or copies anything.
class ShortcutDropTarget final : public ComObject<ShortcutDropTarget, IDropTarget> {
public:
    using Dropped = std::function<void(const std::vector<std::wstring>& paths)>;
    static ComPtr<IDropTarget> create(Dropped dropped) {
        ComPtr<IDropTarget> target;
        *target.put() = new ShortcutDropTarget(std::move(dropped));  // takes over its first reference
        return target;
    }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        // DragOver receives no data object, so the answer found here is kept for it until the drag
        // leaves or drops.
        hasFiles_ = !filesOf(data).empty();
        *effect = effectFor(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        *effect = effectFor(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        hasFiles_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        const std::vector<std::wstring> paths = filesOf(data);
        // Worked out again from the dropped object, because effectFor reads hasFiles_; it is
        // cleared below so that no state survives the drag.
        hasFiles_ = !paths.empty();
        *effect = effectFor(*effect);
        hasFiles_ = false;
        // The effect is already stored by now, so what the source is told does not depend on how
        // the callback fares.
        if (!paths.empty()) runGuarded([&] { dropped_(paths); });
        return S_OK;
    }

private:
    friend ComObject;
    explicit ShortcutDropTarget(Dropped dropped) : dropped_(std::move(dropped)) {}
    ~ShortcutDropTarget() = default;
    // A link is what happens; a source that offers no link hears of a copy, which leaves its
    // files alone just the same (only a move makes a source delete them).
    DWORD effectFor(DWORD allowed) const {
        // With link and copy allowed the result is link; with copy and move it is copy; with move
        // alone the mask gives 0, which is DROPEFFECT_NONE, and the drop is refused.
        if (!hasFiles_) return DROPEFFECT_NONE;
        if (allowed & DROPEFFECT_LINK) return DROPEFFECT_LINK;
        return allowed & DROPEFFECT_COPY;
    }

    Dropped dropped_;
    bool hasFiles_ = false;
};
}  // namespace

// The bar, the group row and the list are created inside panel_, so panel_ must stay declared
// before them in the class: members are initialised in declaration order, whatever the order
// written here.
QuickLaunchPad::QuickLaunchPad(HWND parent, HWND pickerParking, OpenInActivePane openInActivePane)
    : panel_(parent),
      bar_(panel_.handle()),
      groupRow_(panel_.handle()),
      // Our own target: the list's would move or copy what is dropped.
      list_(panel_.handle(), backgroundWork(),
            ShortcutDropTarget::create([this](const std::vector<std::wstring>& paths) {
                for (const std::wstring& path : paths) addShortcut(path);
            })),
      iconPicker_(std::make_unique<PicturePanel>(pickerParking)),
      openInActivePane_(std::move(openInActivePane)) {
    panel_.dockTop(bar_.handle(), bar_.preferredHeight());
    panel_.dockBottom(groupRow_.handle(), groupRowHeight);
    panel_.setClient(list_.handle());

    for (int group = 1; group <= quicklaunch::groupCount; ++group) {
        // The group number doubles as the child window's id, and the array slot is one less: group
        // 1 sits in slot 0.
        HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L" ", WS_CHILD | WS_VISIBLE, 0, 0, groupBarWidth,
                                   groupBarHeight, groupRow_.handle(), HMENU(INT_PTR(group)),
                                   GetModuleHandleW(nullptr), nullptr);
        groupBars_[size_t(group - 1)] = bar;
        // One handler serves the whole row of bars; the captured group tells it which bar the
        // message came from.
        groupBarHooks_[size_t(group - 1)].emplace(bar, [this, group](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            return onGroupBarMessage(group, w, m, wp, lp);
        });
    }

    list_.setViewStyle(ShellList::ViewStyle::Icon);
    list_.setIconSpacing(80, 90);
    // An empty list of the pictures' size: the list keeps room for them and we draw them.
    // The list view frees it when it goes (it does not share its image lists).
    list_.setImageList(ShellList::ImageKind::Large, ImageList_Create(36, 40, ILC_COLOR32, 0, 1));
    // Mask and value are the same bit, so the list's other extended styles stay as they are.
    ListView_SetExtendedListViewStyleEx(list_.listView(), LVS_EX_TRACKSELECT, LVS_EX_TRACKSELECT);
    // Only what lies in the group folder is shown: when the folder goes, the list moves to
    // a folder above it, whose items are not shortcuts to press or delete.
    list_.setRowFilter([this](std::size_t) {
        return !groupFolder_.empty() && equalsIgnoreCaseAscii(list_.contents().folderPath(), groupFolder_);
    });
    // Painting at the pre-paint stage alone draws the picture once per item, not again at later
    // stages.
    list_.onAdvancedCustomDrawItem = [this](int row, DrawStage stage, HDC dc, bool&) {
        if (stage == DrawStage::PrePaint) drawItem(row, dc);
    };
    list_.onCustomDraw = [this](HDC dc) { drawEmptyHint(dc); };
    // The tip is emptied first, so the early return leaves no tip at all; a shortcut without a
    // target path gets its own name back.
    list_.onInfoTip = [this](int row, std::wstring& tip) {
        const std::wstring name = std::exchange(tip, L"");
        if (!switches().isOn(OptionSwitches::Switch::QuickLaunchTips) || !list_.stillValid(row) || !list_.isLink(row))
            return;
        tip = quicklaunch::shortcutTargetPath(list_.itemPath(row));
        if (tip.empty()) tip = name;
    };
    list_.onRenameRefused = [](const ShellList::RenameRefusal& refusal) { showInformation(renameRefusalText(refusal)); };
    // Shortcuts go by their names without ".lnk", which a rename keeps.
    list_.shownName = [](int, std::wstring_view name) {
        // The length test keeps a file called just ".lnk" from ending up with an empty name;
        // "Notes.lnk" is shown as "Notes".
        if (name.size() > 4 && lowerCaseExtension(name) == linkExtension) name.remove_suffix(4);
        return std::wstring(name);
    };
    listHook_.emplace(list_.listView(), [this](HWND w, UINT m, WPARAM wp, LPARAM lp) { return onListMessage(w, m, wp, lp); });

    // Menu items and links start with empty texts, which applyCaptions fills in. The references
    // kept in items_ are how later code reaches them.
    items_.title = BarItemRef(bar_, bar_.addDropDown(L"", shortcutMenu_));
    items_.renameShortcutItem = BarItemRef(shortcutMenu_, shortcutMenu_.addButton(L"", [this] { renameSelected(); }));
    items_.deleteShortcutItem = BarItemRef(shortcutMenu_, shortcutMenu_.addButton(L"", [this] { deleteSelected(); }));
    // The question is asked here because deleteAll itself deletes without asking.
    items_.deleteAllShortcutsItem = BarItemRef(shortcutMenu_, shortcutMenu_.addButton(L"", [this] {
        if (askConfirm(texts().txtShortcutDeleteAllAsk())) deleteAll();
    }));
    shortcutIconMenu_.addContainer(iconPicker_->handle());
    items_.shortcutIconItem = BarItemRef(shortcutMenu_, shortcutMenu_.addSubMenu(L"", shortcutIconMenu_));
    // Enabled states are not updated when the selection changes; they are worked out as the menu
    // opens.
    shortcutMenu_.onPopup = [this] { updateItemStates(); };
    shortcutIconMenu_.onPopup = [this] { fillIconPicker(); };
    items_.resetIconLink = &iconPicker_->addLabel(L"", {8, 0});
    items_.moreIconsLink = &iconPicker_->addLabel(L"", {0, 0});
    // An empty picture path resets the icon. The menu is closed after the change has been made.
    items_.resetIconLink->onClick = [this](PicturePanel::Item&) {
        runGuarded([this] { setShortcutIcon(L""); });
        shortcutMenu_.close();
    };
    items_.moreIconsLink->onClick = [this](PicturePanel::Item&) {
        shortcutMenu_.close();
        runGuarded([] { fileutil::openDocument(L"http://" + texts().txtWebSite() + L"/moreicons"); });
    };
    for (PicturePanel::Item* link : {items_.resetIconLink, items_.moreIconsLink}) link->handCursor = true;
    tipTimer_.start(tipClearIntervalMs);
}

QuickLaunchPad::~QuickLaunchPad() = default;

void QuickLaunchPad::start() {
    // The folders must exist before selectGroup, which treats a missing one as a group with
    // nothing to show.
    quicklaunch::createGroupFolders();
    selectGroup(1);
    fillIconPicker();
}

void QuickLaunchPad::selectGroup(int group) {
    // Progress bars serve as the group indicator: all are emptied, then the chosen one is filled
    // to 100, the top of the default range.
    for (HWND bar : groupBars_) SendMessageW(bar, PBM_SETPOS, 0, 0);
    SendMessageW(groupBar(group), PBM_SETPOS, 100, 0);
    group_ = group;
    // Named as the list will name it; a missing folder shows nothing (the list would show the Desktop).
    const std::wstring folder = quicklaunch::groupFolder(group);
    groupFolder_ = fileutil::directoryExists(folder) ? withTrailingBackslash(ShellLocation::fromPath(folder).path()) : L"";
    // The list is moved last: its row filter compares against groupFolder_, so an old value there
    // would hide the new folder's rows.
    list_.setPath(folder);
}

void QuickLaunchPad::pointAtGroup(int group) {
    // With the switch off this does nothing, and only a press on a bar still changes the group by
    // mouse.
    if (switches().isOn(OptionSwitches::Switch::HoverSwitchesGroup)) selectGroup(group);
}

void QuickLaunchPad::layoutGroupBars() {
    // The bars are hidden while they move, since MoveWindow is told not to repaint, and are shown
    // again even when they did not fit and kept their places.
    for (HWND bar : groupBars_) ShowWindow(bar, SW_HIDE);
    RECT row, bar;
    GetClientRect(groupRow_.handle(), &row);
    GetWindowRect(groupBars_[0], &bar);
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    // Four bars of 44 and three gaps of 8 need 200 pixels. In a row 300 wide the first starts at
    // 50 and the others follow at 102, 154 and 206; a row of exactly 200 leaves them where they
    // are.
    const int needed = 4 * w + 3 * groupBarGap;
    if (needed < row.right) {
        const int x = (row.right - needed) / 2;
        for (int i = 0; i < 4; ++i)
            MoveWindow(groupBars_[size_t(i)], x + i * (w + groupBarGap), (row.bottom - h) / 2, w, h, FALSE);
    }
    for (HWND b : groupBars_) ShowWindow(b, SW_SHOW);
}

void QuickLaunchPad::addShortcut(const std::wstring& path) {
    // The list is given the name of the file actually made, taken from the returned path, not the
    // name of the source.
    list_.showMade(lastFolderName(quicklaunch::addShortcut(group_, path)));
}

void QuickLaunchPad::openShortcut(int row) {
    // A press on empty space arrives as a negative row and ends here, as does a row that is out of
    // range, no longer valid or not a shortcut. Further down, a target that exists neither as a
    // folder nor as a file is passed over without a message.
    if (row < 0 || row >= list_.count() || !list_.stillValid(row) || !list_.isLink(row)) return;
    const std::wstring shortcutFile = list_.itemPath(row);
    const std::wstring target = quicklaunch::shortcutTargetPath(shortcutFile);
    if (target.empty()) {
        // A shell object without a path (the Control Panel, say) is known by its id list.
        if (const IdList item = fileutil::shortcutTarget(shortcutFile)) openInActivePane_(FolderTarget::atItem(item.get()));
    } else if (fileutil::directoryExists(target)) {
        openInActivePane_(FolderTarget::atPath(target));
    } else if (fileutil::fileExists(target)) {
        fileutil::shellOpen(target, L"");
    }
}

void QuickLaunchPad::renameSelected() {
    // Nothing happens with no selection or with several items, matching the enabled state set in
    // updateItemStates.
    if (list_.selectedCount() == 1) list_.editName(list_.selectedIndex());
}

void QuickLaunchPad::deleteSelected() {
    if (list_.selectedCount() != 1) return;
    const int row = list_.selectedIndex();
    const std::wstring path = list_.itemPath(row);
    if (path.empty()) return;
    // For a shortcut the second branch applies: it deletes the shortcut file itself, and what the
    // shortcut points to is untouched.
    if (list_.isFolder(row))
        fileutil::deleteFilesInFolder(path);
    else
        DeleteFileW(extendedLengthPath(path).c_str());
}

void QuickLaunchPad::deleteAll() { fileutil::deleteFilesInFolder(quicklaunch::groupFolder(group_)); }

std::wstring QuickLaunchPad::selectedTarget() const {
    if (list_.selectedCount() != 1) return {};
    const int row = list_.selectedIndex();
    // The row is checked again because the selection may name an item that is gone or is not a
    // shortcut; callers take the empty result as nothing to do.
    if (!list_.stillValid(row) || !list_.isLink(row)) return {};
    return quicklaunch::shortcutTargetPath(list_.itemPath(row));
}

void QuickLaunchPad::setShortcutIcon(const std::wstring& picture) {
    // A shortcut to a shell object has no target path to keep a picture under.
    const std::wstring target = selectedTarget();
    if (target.empty()) return;
    // The picture is stored under the group and the target, not the shortcut's name, so two
    // shortcuts in one group with the same target share it, while the same target in another group
    // has its own. drawItem looks it up by the same pair, hence the repaint.
    quicklaunch::setCustomIcon(group_, target, picture);
    InvalidateRect(list_.listView(), nullptr, TRUE);
}

void QuickLaunchPad::fillIconPicker() {
    // The loop runs over a copy, because removing items changes the list being walked. Labels are
    // skipped since items_ keeps pointers to the two links.
    for (const PicturePanel::Item* item : std::vector(iconPicker_->zOrder()))
        if (!item->isLabel) iconPicker_->remove(*item);
    pictures_.clear();  // the pictures may have changed on disk since
    const std::wstring folder = settings().programFolder() + L"icons\\";
    // The list stays empty when the folder is missing. The width below then comes to -2 / 6 = 0
    // columns plus one, or 60 pixels; with 20 entries it is 18 / 6 * 60 + 60 = 240.
    std::vector<std::wstring> entries;
    if (fileutil::directoryExists(folder)) entries = fileutil::folderEntries(folder, fileutil::EntryNames::FullPaths);
    // The picker's size counts every entry of the folder, "." and ".." too.
    const int gridWidth = (int(entries.size()) - 2) / pickerRows * pickerCell + pickerCell;
    int n = 0;
    for (const std::wstring& file : entries) {
        if (lowerCaseExtension(file) != L".png" || !fileutil::fileExists(file)) continue;
        Picture picture;
        try {
            picture = loadPicture(file);
        } catch (const AppError&) {
            continue;  // a picture that does not decode is not offered
        }
        // Cells fill downwards, then to the right: n = 7 gives column 1, row 1, so left is 60 and
        // top is 65. Skipped files do not advance n and leave no holes.
        const int left = (n / pickerRows) * pickerCell, top = (n % pickerRows) * pickerCell + 5;
        // The sizes must be read before the picture is moved into the item. Each side is capped
        // separately: 64 by 32 gets a box of 48 by 32, and smaller pictures keep their size.
        const int width = std::min(picture.width, pickerPictureMax), height = std::min(picture.height, pickerPictureMax);
        PicturePanel::Item& item = iconPicker_->addPicture(std::move(picture), {left, top, left + width, top + height});
        item.name = lastFolderName(file);
        item.handCursor = true;
        item.hotBorder = true;
        // The file name travels in the item's name and the path is rebuilt on the click, so the
        // handler holds no reference to this loop's variables.
        item.onClick = [this](PicturePanel::Item& sender) {
            const std::wstring path = settings().programFolder() + L"icons\\" + sender.name;
            runGuarded([&] { setShortcutIcon(path); });
            shortcutMenu_.close();
        };
        ++n;
    }
    // The links stand in a row below the grid, which widens for them when it is narrower.
    PicturePanel::Item& reset = *items_.resetIconLink;
    PicturePanel::Item& more = *items_.moreIconsLink;
    const int top = pickerRows * pickerCell + 4;
    // Each offset is the wanted position minus the present one, so refilling the picker again does
    // not make the links drift. The row's top is 6 * 60 + 4 = 364.
    OffsetRect(&reset.bounds, 8 - reset.bounds.left, top - reset.bounds.top);
    // The second link is placed 16 pixels after the first, so the first must be moved before it.
    OffsetRect(&more.bounds, reset.bounds.right + 16 - more.bounds.left, top - more.bounds.top);
    const int width = std::max<int>(gridWidth, more.bounds.right + 8);
    MoveWindow(iconPicker_->handle(), 0, 0, width, pickerRows * pickerCell + pickerLinkRowHeight, FALSE);
    iconPicker_->refresh();
}

bool QuickLaunchPad::preTranslateMessage(const MSG& msg) {
    // Digits go by virtual key, which for the main row equals the character code, so '3' - '0'
    // selects group 3.
    if (msg.message != WM_KEYDOWN || msg.wParam < '1' || msg.wParam > '4') return false;
    // A negative key state means the key is down: Ctrl must be held, Alt and Shift must not. This
    // also leaves AltGr combinations alone, as they report both Ctrl and Alt.
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) return false;
    // The key counts as handled even when the hover switch is off and the group stays the same.
    pointAtGroup(int(msg.wParam - '0'));
    return true;
}

void QuickLaunchPad::applyCaptions() {
    const TextTable& t = texts();
    items_.title->caption = t.txtShortcut();
    items_.renameShortcutItem->caption = t.txtRename();
    items_.deleteShortcutItem->caption = t.txtShortcutDelete();
    items_.deleteAllShortcutsItem->caption = t.txtShortcutDeleteAll();
    items_.shortcutIconItem->caption = t.txtCustomizeIcon();
    items_.resetIconLink->text = t.txtResetIcon();
    items_.moreIconsLink->text = t.txtGetMoreIcons();
    iconPicker_->setFont(t.uiFont());  // sizes the links to their new texts
    bar_.refresh();
}

void QuickLaunchPad::setFont(HFONT font) {
    bar_.setFont(font);
    for (PopupMenu* menu : {&shortcutMenu_, &shortcutIconMenu_}) menu->setFont(font);
    iconPicker_->setFont(font);
    SendMessageW(list_.listView(), WM_SETFONT, WPARAM(font), TRUE);
    // The bar's preferred height is asked for again after its font has changed, and the panel
    // docks it at that height.
    panel_.dockTop(bar_.handle(), bar_.preferredHeight());
}

void QuickLaunchPad::applySkinColours(const SkinColours& colours) {
    colours_ = colours;
    bar_.setColours(colours);
    bar_.refresh();
    for (PopupMenu* menu : {&shortcutMenu_, &shortcutIconMenu_}) menu->setColours(colours);
    iconPicker_->setColours(colours);
    for (Panel* panel : {&panel_, &groupRow_}) panel->setColour(colours.content);
    // The list is not handed the colours; drawItem reads colours_, so the shown items have to be
    // painted again.
    InvalidateRect(list_.listView(), nullptr, TRUE);
}

void QuickLaunchPad::updateItemStates() {
    const bool one = list_.selectedCount() == 1;
    items_.renameShortcutItem->enabled = one;
    items_.deleteShortcutItem->enabled = one;
    items_.deleteAllShortcutsItem->enabled = list_.count() > 0;
    items_.shortcutIconItem->enabled = one;
}

void QuickLaunchPad::drawItem(int row, HDC dc) {
    RECT room;
    // Without a rectangle for the row there is nowhere to draw, so the item is left out.
    if (!ListView_GetItemRect(list_.listView(), row, &room, LVIR_ICON)) return;
    fillSolid(dc, room, colours_.content);
    // In icon room from 0 to 80 the box starts at (80 - 54) / 2 = 13, the frame spans 18 to 62 and
    // the picture starts at 24. Insets of 11 and 6 on both sides of a 54 by 44 box leave exactly
    // 32 by 32.
    const LONG left = (room.left + room.right - pictureBox.cx) / 2;
    const RECT icon{left, room.top, left + pictureBox.cx, room.top + pictureBox.cy};
    const RECT frame{icon.left + 5, icon.top + 4, icon.right - 5, icon.bottom - 4};
    fillSolid(dc, frame, pictureFrameColour);
    const RECT inner{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    fillSolid(dc, inner, RGB(255, 255, 255));
    const POINT at{icon.left + 11, icon.top + 6};

    const std::wstring target = list_.isLink(row) ? quicklaunch::shortcutTargetPath(list_.itemPath(row)) : L"";
    if (!target.empty()) {
        const std::wstring path = quicklaunch::customIcon(group_, target);
        // The file is looked for before the cache is asked, so a picture deleted from disk is not
        // drawn from memory. When it is missing or does not decode, the item falls through to its
        // system icon.
        if (const Picture* picture = fileutil::fileExists(path) ? customPicture(path) : nullptr) {
            drawPicture(dc, *picture, {at.x, at.y, at.x + 32, at.y + 32});
            return;
        }
        ImageList_Draw(systemImageList(SHGFI_LARGEICON), list_.imageIndex(row), dc, at.x, at.y, ILD_TRANSPARENT);
        return;
    }
    // Items that are not shortcuts, and shortcuts without a target path, get the stock application
    // icon. It is a shared icon, so it is not destroyed here.
    DrawIconEx(dc, at.x, at.y, LoadIconW(nullptr, IDI_APPLICATION), 32, 32, 0, nullptr, DI_NORMAL);
}

const Picture* QuickLaunchPad::customPicture(const std::wstring& path) {
    // A failed load is remembered as an empty entry, so a bad file is not decoded again on each
    // repaint; fillIconPicker clears the map and gives it another try. The returned pointer holds
    // until that clearing, as map entries do not move when others are added.
    auto [entry, isNew] = pictures_.try_emplace(path);
    if (isNew) {
        try {
            entry->second = loadPicture(path);
        } catch (const AppError&) {
            // Left empty: the shortcut keeps its own icon.
        }
    }
    return entry->second.bitmap ? &entry->second : nullptr;
}

void QuickLaunchPad::drawEmptyHint(HDC dc) {
    if (list_.count() > 0) return;
    // The previous font is put back at the end because the device context belongs to the list's
    // painting.
    const HGDIOBJ oldFont = SelectObject(dc, texts().uiFont());
    SetTextColor(dc, hintColour);
    SetBkMode(dc, TRANSPARENT);
    const std::wstring hint = texts().txtDropHereForShortcut();
    TextOutW(dc, 10, 10, hint.c_str(), int(hint.size()));
    SelectObject(dc, oldFont);
}

void QuickLaunchPad::hideTipWhenAway() {
    list_.hideToolTipWhenAway(switches().isOn(OptionSwitches::Switch::QuickLaunchTips));
}

LRESULT QuickLaunchPad::onListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press with one of the three buttons opens the shortcut under the pointer. The message
        // then still goes on to the list, which handles the press in its own way.
        runGuarded([&] { openShortcut(list_.itemAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})); });
        break;
    // The remainder wraps round the groups: with four, group 2 leads to 3 and group 4 back to 1.
    // The first press of the double click has already gone through the case above.
    case WM_LBUTTONDBLCLK:
        // Never the list's: a double click moves on to the next group.
        pointAtGroup(group_ % quicklaunch::groupCount + 1);
        return 0;
    case WM_CHAR:
        // Typing must not jump between the shortcuts.
        if (wParam != L'q') return 0;
        break;
    case WM_CONTEXTMENU: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A menu asked for from the keyboard comes with -1 instead of a position, so the pointer's
        // place is used.
        if (lParam == -1) GetCursorPos(&at);
        shortcutMenu_.show(window, at);
        return 0;
    }
    case WM_SETCURSOR: {
        POINT pointer;
        GetCursorPos(&pointer);
        ScreenToClient(window, &pointer);
        // The hand appears only over an item; over empty space and non-client parts the list
        // chooses the cursor. Returning TRUE keeps the default handling from replacing the hand.
        if (LOWORD(lParam) == HTCLIENT && list_.itemAt(pointer) >= 0) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT QuickLaunchPad::onGroupBarMessage(int group, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    bool& pointerOn = pointerOnBar_[size_t(group - 1)];
    switch (message) {
    case WM_MOUSEMOVE:
        // Mouse moves keep coming while the pointer rests on a bar, so the flag lets only the
        // first one after entering switch the group. Without it each move would load the folder
        // again.
        if (!pointerOn) {
            pointerOn = true;
            // A leave notice is sent once per request, so it is asked for anew on each entry; its
            // arrival clears the flag and makes the next entry count.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
            TrackMouseEvent(&track);
            pointAtGroup(group);
        }
        return 0;
    case WM_MOUSELEAVE:
        pointerOn = false;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press selects the group directly and so works with the hover switch off.
        selectGroup(group);
        return 0;
    case WM_SETCURSOR:
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
