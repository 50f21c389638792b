/*
 * Shows a folder or the finds of a search in a virtual list view: contents_ holds the items, and
 * the control asks for texts and icons through onNotify as it draws. Rows are positions on screen,
 * while items are numbers in the table; item(row) and rowOf convert between them, and the icon
 * maps and saved selections use item numbers. When items are read again, added or removed, the
 * selection is therefore taken before the change and put back by reselect. User actions arrive as
 * notifications or menu verbs, and file operations go to the clipboard, drag and shell helpers.
 */
#include "platform/shell/ShellList.h"

#include <algorithm>

#include <commctrl.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <windowsx.h>

#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "platform/shell/ClipboardFiles.h"
#include "platform/shell/DragDrop.h"
#include "platform/win/OwnedWindow.h"
#include "platform/controls/Paint.h"
#include "platform/shell/ShellFileOps.h"
#include "platform/win/SystemError.h"
#include "platform/win/WindowText.h"

namespace {
constexpr wchar_t containerClass[] = L"TidewrenShellList";
constexpr UINT watchIntervalMs = 250;
// Posted by endNameEdit to its own container, so that the refused name is dealt with after the
// editor has closed.
constexpr UINT retryRenameMessage = WM_APP + 1;
constexpr DWORD folderAttribute = FILE_ATTRIBUTE_DIRECTORY;

// Programs, shortcuts and icon files draw their own icon; so does a folder customised by a
// desktop.ini (marked read-only or system). The rest take the icon of their type.
bool hasOwnIcon(std::wstring_view name, DWORD attributes) {
    if (attributes & folderAttribute) return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM)) != 0;
    // The closing dot lets the search match a whole extension: ".exe" is looked up as ".exe.".
    static const std::wstring own = L".exe.lnk.ico.cur.ani.url.scr.";
    const std::wstring extension = lowerCaseExtension(name);
    // Without the length test, a name with no extension would be looked up as "." and match at
    // once.
    return extension.size() == 4 && own.find(extension + L'.') != std::wstring::npos;
}

}  // namespace

// Delegates with an empty drop target, so the other constructor builds the windows but registers
// nothing. Only then do hwnd_ and list_ exist for the target made here.
ShellList::ShellList(HWND parent, WorkPool& work) : ShellList(parent, work, ComPtr<IDropTarget>()) {
    dropTarget_ = FileDropTarget::create(
        hwnd_,
        [this](POINT screen) {
            // Picks the folder that a drop goes to: the folder item under the pointer, or else the
            // folder shown. The point comes in screen coordinates, while the hit test wants the
            // list view's own.
            ScreenToClient(list_, &screen);
            const int row = itemAt(screen);
            if (row >= 0 && isFolder(row)) return itemPath(row);
            return withoutTrailingBackslash(contents_.folderPath());
        },
        nullptr);
    RegisterDragDrop(list_, dropTarget_.get());
}

ShellList::ShellList(HWND parent, WorkPool& work, ComPtr<IDropTarget> dropTarget)
    : contents_(work), dropTarget_(std::move(dropTarget)) {
    // Set before anything is opened, so that no result of a reading or search comes while there is
    // nobody to take it.
    contents_.onListed = [this](const ItemTable& before) { onListed(before); };
    contents_.onFound = [this] { showFound(); };
    registerWindowClass(containerClass, ownedWindowProc<ShellList>);
    // The result is not kept: creation itself must set hwnd_ through the `this` passed last, as
    // the list view below takes it as its parent.
    CreateWindowExW(0, containerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                    GetModuleHandleW(nullptr), this);
    // LVS_OWNERDATA makes the control keep only a row count and selection states, so texts and
    // icons are asked for through LVN_GETDISPINFOW. LVS_SHAREIMAGELISTS keeps it from destroying
    // the system image lists, which belong to the whole process.
    list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE |
                                LVS_EDITLABELS | LVS_SHAREIMAGELISTS,
                            0, 0, 0, 0, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    ListView_SetImageList(list_, systemImageList(SHGFI_SMALLICON), LVSIL_SMALL);
    ListView_SetImageList(list_, systemImageList(SHGFI_LARGEICON), LVSIL_NORMAL);
    listHook_.emplace(list_, [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Wine's list view leaves a scroll bar's height at the bottom of the list view unerased.
        if (message == WM_ERASEBKGND && ListView_GetBkColor(window) != CLR_NONE) {
            RECT client;
            GetClientRect(window, &client);
            fillSolid(HDC(wParam), client, ListView_GetBkColor(window));
            return LRESULT(1);
        }
        // The list view handles the message first, so onListMessage sees the state after it.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        // A failing listener changes nothing of what the list view did.
        if (onListMessage) runGuarded([&] { onListMessage(message, wParam, lParam); });
        return result;
    });

    // The shell names the columns.
    ComPtr<IShellFolder> desktop;
    ComPtr<IShellFolder2> details;
    // Without an id list, GetDetailsOf gives a column's heading. If the desktop folder or its
    // details cannot be had, the English fallback names are used.
    SHGetDesktopFolder(desktop.put());
    if (desktop) desktop->QueryInterface(IID_IShellFolder2, details.putVoid());
    static constexpr int widths[] = {260, 90, 150, 150};
    static constexpr int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT, LVCFMT_LEFT, LVCFMT_LEFT};
    static constexpr const wchar_t* fallback[] = {L"Name", L"Size", L"Type", L"Modified"};
    for (int column = 0; column < 4; ++column) {
        std::wstring caption;
        SHELLDETAILS shellColumn{};
        if (details && SUCCEEDED(details->GetDetailsOf(nullptr, UINT(column), &shellColumn)))
            caption = strRetText(shellColumn.str, nullptr);
        if (caption.empty()) caption = fallback[column];
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lvc.fmt = formats[column];
        lvc.cx = widths[column];
        lvc.pszText = caption.data();
        ListView_InsertColumn(list_, column, &lvc);
    }
    watchTimer_.start(watchIntervalMs);
    // Empty when the other constructor delegates here; that one registers its own target
    // afterwards.
    if (dropTarget_) RegisterDragDrop(list_, dropTarget_.get());
}

ShellList::~ShellList() {
    if (hwnd_) DestroyWindow(hwnd_);
}

// selectName is kept until the folder has been listed, because there are no items to select yet.
void ShellList::setPath(const std::wstring& path, std::wstring selectName) {
    setFolder(ShellLocation::fromPath(path), nullptr, std::move(selectName));
}
void ShellList::setIdList(PCIDLIST_ABSOLUTE idList) { setFolder(ShellLocation::fromIdList(idList)); }

// Opens a location in a fixed order: the rows and icons of the old folder go, contents_ switches
// over, the listeners hear of it, and only then does the reading start. `location` must not be
// used after folderChanged, as ShellCombo passes a reference to an entry that its listener clears
// there.
void ShellList::setFolder(const ShellLocation& location, std::shared_ptr<FolderListing> readAhead,
                          std::wstring selectName) {
    // Emptied before contents_ changes, so the control cannot ask for rows that the new table does
    // not have.
    ListView_SetItemCountEx(list_, 0, 0);
    // Both maps are keyed by item number, and the same numbers will mean other items in the new
    // folder.
    images_.clear();
    ownImages_.clear();
    selectWhenListed_ = std::move(selectName);
    contents_.open(location);
    showFolderColumn(false);
    if (onFillStart) onFillStart();
    InvalidateRect(list_, nullptr, TRUE);
    folderChanged();
    // Last: a reading done already gives its items at once, after the change was told.
    contents_.read(std::move(readAhead));
}

// Switching on takes in at once what changed during the pause, without waiting for the first tick.
void ShellList::setWatching(bool on) {
    if (!on) {
        watchTimer_.stop();
        return;
    }
    applyChanges();
    watchTimer_.start(watchIntervalMs);
}

// Like setFolder, but the finds come in bit by bit through showFound, and the extra column tells
// which folder each one lies in. The path shown stays that of the folder searched.
void ShellList::search(const std::wstring& path, const std::wstring& text) {
    ListView_SetItemCountEx(list_, 0, 0);
    images_.clear();
    ownImages_.clear();
    // A name still waiting from an earlier setPath must not be selected among the finds.
    selectWhenListed_.clear();
    contents_.search(ShellLocation::fromPath(path), text);
    showFolderColumn(true);
    if (onFillStart) onFillStart();
    InvalidateRect(list_, nullptr, TRUE);
    folderChanged();
}

void ShellList::showFound() {
    // New rows only: what is in sight stays as it is unless they come into it.
    ListView_SetItemCountEx(list_, count(), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
    if (onFound) onFound();
    // Called for each batch of finds; the fill is complete only once the search has ended.
    if (!searching() && onFillComplete) onFillComplete();
}

// The fifth column exists only for searches. Whether it is there is read from the column count, so
// calling this twice with the same value does nothing.
void ShellList::showFolderColumn(bool shown) {
    constexpr int folderColumn = 4;
    if (!shown) {
        if (columnCount() > folderColumn) ListView_DeleteColumn(list_, folderColumn);
        return;
    }
    if (columnCount() > folderColumn) return;
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    lvc.fmt = LVCFMT_LEFT;
    lvc.cx = 260;
    lvc.pszText = folderColumnCaption.data();
    ListView_InsertColumn(list_, folderColumn, &lvc);
}

void ShellList::refresh() {
    // A search starts over with its own text, copied first because the call changes the object
    // that holds it. A folder still being listed is left alone, as its items are on their way.
    if (isSearch())
        search(path(), std::wstring(contents_.searchText()));
    else if (!listing())
        contents_.relist();
}

// The count goes to 0 first: after filtering, the same row may stand for another item, so selected
// rows must not carry over.
void ShellList::applyFilter() {
    if (onFillStart) onFillStart();
    ListView_SetItemCountEx(list_, 0, 0);
    contents_.applyFilter();
    showRows();
    if (onFillComplete) onFillComplete();
}

// Runs when a reading is done, with the table as it was before. An empty `before` is taken as a
// newly opened folder; otherwise the selection and focus are carried over by name, since neither
// rows nor item numbers mean the same now.
void ShellList::onListed(const ItemTable& before) {
    const bool sameFolder = before.size() > 0;
    // Items are numbered anew: the selection goes back by name.
    Selection selected;
    if (sameFolder) {
        // The list view still shows the rows of before.
        const auto nowOf = [&](int row) -> std::optional<std::size_t> {
            // A row leads to the old item, the old item to its name, and the name to the new item.
            // Row -1 (nothing focused) and names that are gone give nothing.
            if (row < 0 || std::size_t(row) >= before.shownCount()) return std::nullopt;
            return contents_.itemOfName(before.name(before.displayIndex(std::size_t(row))));
        };
        const int shownBefore = ListView_GetItemCount(list_);
        // With everything selected, the flag stands for all rows and saves looking up each name.
        // Items that are new in this reading are then selected too.
        selected.all = shownBefore > 0 && selectedCount() == shownBefore;
        if (!selected.all)
            for (int row : selectedRows())
                if (const auto now = nowOf(row)) selected.items.push_back(*now);
        selected.focused = nowOf(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
    }
    // For a new folder setFolder has called this already; here it gives the coming onFillComplete
    // its counterpart.
    if (onFillStart && sameFolder) onFillStart();
    images_.clear();
    ownImages_.clear();
    reselect(selected, sameFolder ? ListView_GetTopIndex(list_) : 0);
    if (onFillComplete) onFillComplete();
    // Emptied by the exchange, so that a later reading of the same folder does not move the
    // selection back to this name.
    if (!selectWhenListed_.empty()) selectName(std::exchange(selectWhenListed_, std::wstring()));
}

void ShellList::folderChanged() {
    // Linked controls first, so that the handler finds them showing the new folder.
    for (const auto& listener : folderListeners_) listener();
    if (onFolderChanged) onFolderChanged();
}

void ShellList::enterFolder(int row) {
    // A file-system folder's item by its path: the shell has no id list for a long one.
    if (!contents_.folderPath().empty()) {
        setPath(itemPath(row));
    } else if (const IdList target = itemIdList(row)) {
        setIdList(target.get());
    }
}

// The Desktop is the top of the tree, so there is nothing above it to open.
void ShellList::goUp() {
    if (!folder().isDesktop()) setFolder(folder().parent());
}

// Sets the count without scrolling and redraws everything, for when rows stay in number but may
// show other items.
void ShellList::showRows() {
    ListView_SetItemCountEx(list_, count(), LVSICF_NOSCROLL);
    InvalidateRect(list_, nullptr, FALSE);
}

// Saves the selection as item numbers, which sorting and filtering leave valid. When all rows are
// selected only the flag is set, so a large folder needs no long list.
ShellList::Selection ShellList::selection() const {
    Selection selected;
    selected.all = count() > 0 && selectedCount() == count();
    if (!selected.all)
        for (int row : selectedRows()) selected.items.push_back(item(row));
    if (const int focus = ListView_GetNextItem(list_, -1, LVNI_FOCUSED); focus >= 0 && focus < count())
        selected.focused = item(focus);
    return selected;
}

// Rebuilds the rows and puts a saved selection back, skipping items that the filter hides. As the
// list starts again at the top, the scroll position is restored by bringing the last row of the
// old page into sight: with topRow 100 and 20 rows a page, row 119 is made visible.
void ShellList::reselect(const Selection& selection, int topRow) {
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // Going through 0 drops the old row states; otherwise rows selected before would stay selected
    // for other items.
    ListView_SetItemCountEx(list_, 0, 0);
    ListView_SetItemCountEx(list_, count(), LVSICF_NOSCROLL);
    if (selection.all && count() > 0) {
        // Index -1 addresses all rows in one call.
        ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
    } else {
        for (std::size_t i : selection.items)
            if (const std::size_t row = table().rowOf(i); row != ItemTable::notShown)
                ListView_SetItemState(list_, int(row), LVIS_SELECTED, LVIS_SELECTED);
    }
    if (selection.focused)
        if (const std::size_t row = table().rowOf(*selection.focused); row != ItemTable::notShown)
            ListView_SetItemState(list_, int(row), LVIS_FOCUSED, LVIS_FOCUSED);
    // The rows at the top stay in sight.
    if (topRow > 0 && count() > 0)
        ListView_EnsureVisible(list_, std::min(count() - 1, topRow + ListView_GetCountPerPage(list_) - 1), FALSE);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::wstring ShellList::itemPath(int row) const { return contents_.itemPath(item(row)); }

// shownName may change what is displayed, for example by leaving out an ending. Paths, types and
// renames go by the table's name, not by this text.
std::wstring ShellList::displayName(int row) const {
    const std::wstring_view name = table().name(item(row));
    return shownName ? shownName(row, name) : std::wstring(name);
}

IdList ShellList::itemIdList(int row) const { return contents_.itemIdList(item(row)); }

bool ShellList::isFolder(int row) const { return table().isFolder(item(row)); }
// In a file-system folder every item counts as a file; elsewhere, as on the Desktop, an item does
// only if it has a path.
bool ShellList::isFileSystem(int row) const { return !contents_.folderPath().empty() || !itemPath(row).empty(); }
bool ShellList::isLink(int row) const { return lowerCaseExtension(table().name(item(row))) == L".lnk"; }

// Items of a real folder may always be edited, and a refusal then comes from the rename itself.
// For other items the shell is asked beforehand.
bool ShellList::canRename(int row) const {
    if (!contents_.folderPath().empty()) return true;
    SFGAOF attributes = SFGAO_CANRENAME;
    return queryShellAttributes(itemIdList(row).get(), attributes) && (attributes & SFGAO_CANRENAME);
}

bool ShellList::stillValid(int row) const {
    if (!contents_.folderPath().empty())
        return GetFileAttributesW(extendedLengthPath(itemPath(row)).c_str()) != INVALID_FILE_ATTRIBUTES;
    // SFGAO_VALIDATE makes the shell check that the item still exists, so here the success of the
    // query is the answer.
    SFGAOF attributes = SFGAO_VALIDATE;
    return queryShellAttributes(itemIdList(row).get(), attributes);
}

// True when either the write time or the touch time falls on today's date in local time. A time of
// 0 stands for none and never counts.
bool ShellList::touchedToday(int row) const {
    const std::size_t i = item(row);
    SYSTEMTIME today;
    GetLocalTime(&today);
    // Dates, not formatted texts: a short date without leading zeros would miss days 1 to 9.
    const auto isToday = [&](std::uint64_t ticks) {
        // The 64-bit tick count is split into its low and high halves, as FILETIME keeps them.
        const FILETIME utc{DWORD(ticks), DWORD(ticks >> 32)};
        SYSTEMTIME universal, local;
        return ticks != 0 && FileTimeToSystemTime(&utc, &universal) &&
               SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local) && local.wYear == today.wYear &&
               local.wMonth == today.wMonth && local.wDay == today.wDay;
    };
    return isToday(table().writeTime(i)) || isToday(table().touchTime(i));
}

// Looks up the icon and type name once per extension and keeps them, so a folder of a thousand
// .txt files asks the shell once.
const ShellList::ExtensionFacts& ShellList::factsFor(std::wstring_view name, bool folder) {
    // No file name can contain a backslash, so the key for folders cannot clash with an extension.
    const std::wstring key = folder ? L"\\folder" : lowerCaseExtension(name);
    auto [entry, isNew] = extensionFacts_.try_emplace(key);
    if (isNew) {
        SHFILEINFOW info{};
        // A made-up name is enough: with SHGFI_USEFILEATTRIBUTES the shell goes by the name and
        // attributes and does not look for the file.
        const std::wstring sample = folder ? L"folder" : L"file" + key;
        SHGetFileInfoW(sample.c_str(), folder ? folderAttribute : FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                       SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME);
        entry->second = {info.iIcon, info.szTypeName};
    }
    return entry->second;
}

std::wstring ShellList::typeText(int row) {
    // Items with no path, such as those of a virtual folder, have no extension to go by, so the
    // shell is asked about the item itself.
    if (contents_.folderPath().empty() && !isFileSystem(row)) {
        SHFILEINFOW info{};
        SHGetFileInfoW(reinterpret_cast<LPCWSTR>(itemIdList(row).get()), 0, &info, sizeof info,
                       SHGFI_PIDL | SHGFI_TYPENAME);
        return info.szTypeName;
    }
    const std::size_t i = item(row);
    return factsFor(table().name(i), table().isFolder(i)).type;
}

std::wstring ShellList::typeNameOf(std::wstring_view name, bool folder) { return factsFor(name, folder).type; }

std::wstring ShellList::sizeText(int row) const {
    const std::size_t i = item(row);
    // Folders and the items of virtual folders get an empty cell, not a size of 0.
    if (table().isFolder(i) || contents_.folderPath().empty()) return {};
    wchar_t text[64] = L"";
    StrFormatKBSizeW(table().size(i), text, 64);
    return text;
}

std::wstring ShellList::modifiedText(int row) const {
    const std::uint64_t ticks = table().writeTime(item(row));
    // No time, or no file-system folder, leaves the cell empty instead of showing a date from
    // 1601, where FILETIME begins.
    if (ticks == 0 || contents_.folderPath().empty()) return {};
    const FILETIME utc{DWORD(ticks), DWORD(ticks >> 32)};
    FILETIME local;
    SYSTEMTIME t;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return {};
    wchar_t date[64] = L"", time[64] = L"";
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &t, nullptr, date, 64);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &t, nullptr, time, 64);
    return std::wstring(date) + L" " + time;
}

// Finds the icon when a row is first drawn and remembers it by item number. Items that draw their
// own icon, and all items of virtual folders, are looked up singly; the others share the icon of
// their extension.
int ShellList::imageIndex(int row) {
    const std::size_t i = item(row);
    if (const auto known = images_.find(i); known != images_.end()) return known->second;
    IdList shellItem;  // none for an item of a folder held by its path alone: its type's icon then
    if (contents_.folderPath().empty() || hasOwnIcon(table().name(i), table().attributes(i))) shellItem = itemIdList(row);
    const int image =
        shellItem ? systemSmallIconIndex(shellItem.get()) : factsFor(table().name(i), table().isFolder(i)).image;
    // Must be erased or renumbered whenever items change; renameItem, takeIn and the readings do
    // so.
    images_[i] = image;
    return image;
}

// Kept even while own images are switched off, so that showOwnImages(true) can show them without
// asking again.
void ShellList::setOwnImage(int row, int image) {
    ownImages_[item(row)] = image;
    if (ownImagesShown_) ListView_RedrawItems(list_, row, row);
}

void ShellList::showOwnImages(bool shown) {
    if (shown == ownImagesShown_) return;
    ownImagesShown_ = shown;
    InvalidateRect(list_, nullptr, FALSE);
}

int ShellList::selectedIndex() const { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }
int ShellList::selectedCount() const { return int(ListView_GetSelectedCount(list_)); }
// Index -1 in setEveryState covers all rows, so selecting 100,000 items is one call.
void ShellList::selectAll() { setEveryState(LVIS_SELECTED); }
void ShellList::clearSelection() { setEveryState(0); }

void ShellList::setEveryState(UINT selected) {
    // A list view may redraw item by item on the way (Wine's takes seconds for 100,000 items).
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ListView_SetItemState(list_, -1, selected, LVIS_SELECTED);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// Selects only this item, gives it the focus and scrolls to it. Returns false and leaves the
// selection alone when the name is unknown or the filter hides it.
bool ShellList::selectName(std::wstring_view name) {
    const auto i = contents_.itemOfName(name);
    if (!i || table().rowOf(*i) == ItemTable::notShown) return false;
    const int row = int(table().rowOf(*i));
    clearSelection();
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, row, FALSE);
    return true;
}

std::vector<int> ShellList::selectedRows() const {
    std::vector<int> rows;
    // Each search starts after the row just found and ends at -1, so the rows come in ascending
    // order.
    for (int row = selectedIndex(); row >= 0; row = ListView_GetNextItem(list_, row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

// Items without a path are left out, so the result can be shorter than the selection, or empty.
std::vector<std::wstring> ShellList::selectedPaths() const {
    std::vector<std::wstring> paths;
    for (int row : selectedRows())
        if (std::wstring path = itemPath(row); !path.empty()) paths.push_back(std::move(path));
    return paths;
}

// The flag tells a copy (false) from a cut (true).
void ShellList::copySelection() { putFilesOnClipboard(hwnd_, selectedPaths(), false); }
void ShellList::cutSelection() { putFilesOnClipboard(hwnd_, selectedPaths(), true); }

void ShellList::paste() {
    // A search's finds have no one folder to paste into.
    if (!contents_.folderPath().empty() && !isSearch()) pasteFiles(hwnd_, withoutTrailingBackslash(contents_.folderPath()));
}

void ShellList::deleteSelection(bool permanently) {
    const auto paths = selectedPaths();
    if (paths.empty()) return;
    deleteFiles(hwnd_, paths, permanently ? Deletion::Permanent : Deletion::ToRecycleBin);
    // In a search the items lie in many folders, so the finds that are gone are looked for here
    // and not left to the folder's change reports.
    forgetDeletedFinds();
}

void ShellList::forgetDeletedFinds() {
    if (!isSearch()) return;
    // Selection, item count and top row are read before forgetMissing renumbers the items; takeIn
    // translates them with the list of removed numbers.
    const Selection selected = selection();
    std::vector<std::size_t> items;
    for (int row : selectedRows()) items.push_back(item(row));
    const std::size_t itemsBefore = table().size();
    const int top = ListView_GetTopIndex(list_);
    takeIn(contents_.forgetMissing(items), selected, top, itemsBefore);
}

// One place for keys and menu commands. The owner's onVerb comes first and can take any verb over.
// Returning false leaves a verb undone here, which for a menu means that the shell's own handling
// is wanted.
bool ShellList::doVerb(const std::wstring& verb) {
    if (onVerb && onVerb(verb)) return true;
    // Wine's shell cannot paste, and its copy leaves out what a cut needs; these and the
    // edits of names stay with the list so that menu and keys do the same.
    if (verb == L"copy") copySelection();
    else if (verb == L"cut") cutSelection();
    else if (verb == L"paste") paste();
    else if (verb == L"delete") deleteSelection(GetKeyState(VK_SHIFT) < 0);
    else if (verb == L"rename") editName(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
    else if (verb == L"link") createLinks(selectedPaths(), withoutTrailingBackslash(contents_.folderPath()));
    else if ((verb == L"open" || verb == L"explore") && selectedCount() == 1 && isFolder(selectedIndex()))
        enterFolder(selectedIndex());
    else
        return false;
    return true;
}

// Builds the shell's menu for the selected rows. The shell wants child id lists relative to one
// folder, so the items' common folder is found first; only finds from different folders need whole
// id lists, relative to the Desktop.
ShellMenu ShellList::selectionMenu() {
    const std::vector<int> rows = selectedRows();
    // A search's finds lie in many folders: the menu is their folder's when they share one, and
    // the Desktop's, which knows every item by its whole id list, when they do not.
    ShellLocation itemsFolder = folder();
    bool wholeIdLists = false;
    if (isSearch() && !rows.empty()) {
        // With finds in C:\a and c:\A the folder is shared, as case is ignored; with one in C:\a
        // and one in C:\b the Desktop is used.
        const std::wstring& first = contents_.itemFolder(item(rows.front()));
        wholeIdLists = std::any_of(rows.begin(), rows.end(), [&](int row) {
            return !equalsIgnoreCaseAscii(contents_.itemFolder(item(row)), first);
        });
        itemsFolder = wholeIdLists ? ShellLocation() : ShellLocation::fromPath(withoutTrailingBackslash(first));
    }
    ComPtr<IShellFolder> shellFolder = itemsFolder.bind();
    // Keeps the id lists alive while the menu is made: `children` only points into them.
    std::vector<IdList> owned;
    std::vector<PCUITEMID_CHILD> children;
    for (int row : rows) {
        owned.push_back(itemIdList(row));
        // An item that the shell has no id list for is left out of the menu.
        if (owned.back())
            children.push_back(wholeIdLists ? reinterpret_cast<PCUITEMID_CHILD>(owned.back().get())
                                            : ILFindLastID(owned.back().get()));
    }
    ShellMenu menu =
        ShellMenu::forItems(shellFolder.get(), children, hwnd_, [this](const std::wstring& verb) { return doVerb(verb); });
    if (addToSelectionMenu) addToSelectionMenu(menu);
    return menu;
}

ShellMenu ShellList::backgroundMenu() {
    ComPtr<IShellFolder> shellFolder = folder().bind();
    // Only paste is taken over here; other verbs of the empty space, such as those for new items,
    // stay with the shell.
    return ShellMenu::forBackground(shellFolder.get(), hwnd_,
                                    [this](const std::wstring& verb) { return verb == L"paste" && doVerb(verb); });
}

ShellMenu ShellList::folderMenu() {
    return ShellMenu::forFolderItem(folder(), hwnd_, nullptr);  // open: shown already
}

void ShellList::showContextMenu(LPARAM at) {
    POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    int row = -1;
    // The Menu key and Shift+F10 send -1 in place of a point. With no focused and selected row the
    // rectangle stays zero, so the menu opens at 8, 8 in the list view.
    if (at == -1) {  // from the keyboard: at the focused item
        row = ListView_GetNextItem(list_, -1, LVNI_FOCUSED | LVNI_SELECTED);
        RECT r{};
        if (row >= 0) ListView_GetItemRect(list_, row, &r, LVIR_ICON);
        screen = {r.left + 8, r.top + 8};
        ClientToScreen(list_, &screen);
    } else {
        POINT client = screen;
        ScreenToClient(list_, &client);
        row = itemAt(client);
    }
    // A right click has already selected the row under it by now, so an unselected row is treated
    // as empty space.
    if (row >= 0 && (ListView_GetItemState(list_, row, LVIS_SELECTED) & LVIS_SELECTED))
        selectionMenu().show(screen);
    else
        (emptySpaceMenu ? emptySpaceMenu() : backgroundMenu()).show(screen);
}

int ShellList::itemAt(POINT client) const {
    LVHITTESTINFO hit{};
    hit.pt = client;
    return ListView_HitTest(const_cast<HWND>(list_), &hit);
}

void ShellList::setViewStyle(ViewStyle style) {
    // Indexed by the style, so the order must be that of ViewStyle.
    static constexpr DWORD styles[] = {LV_VIEW_ICON, LV_VIEW_SMALLICON, LV_VIEW_LIST, LV_VIEW_DETAILS};
    style_ = style;
    // Laid out and drawn once at the end: a list view that lays out or measures while drawing
    // does so item by item (Wine's takes seconds for 100,000 items).
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    // Some list views also measure every item's name on entering the list and small-icon
    // views; entered empty, they measure none. The selection and the focus come back without
    // a word, since nothing changed for them.
    const bool enterEmpty = (style == ViewStyle::List || style == ViewStyle::SmallIcon) && count() > 0;
    std::vector<int> selected;
    int focused = -1;
    if (enterEmpty) {
        selected = selectedRows();
        focused = ListView_GetNextItem(list_, -1, LVNI_FOCUSED);
        // Stops onNotify from reporting the selection that is lost and restored below. Nothing may
        // return before it is set back, or selection changes would no longer be reported.
        quietSelection_ = true;
        ListView_SetItemCountEx(list_, 0, LVSICF_NOSCROLL);
    }
    ListView_SetView(list_, styles[int(style)]);
    if (enterEmpty) {
        ListView_SetItemCountEx(list_, count(), LVSICF_NOSCROLL);
        // All rows selected go back in one call instead of one call per row.
        if (int(selected.size()) == count()) {
            ListView_SetItemState(list_, -1, LVIS_SELECTED, LVIS_SELECTED);
        } else {
            for (int row : selected) ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED);
        }
        if (focused >= 0) ListView_SetItemState(list_, focused, LVIS_FOCUSED, LVIS_FOCUSED);
        quietSelection_ = false;
    }
    // After the rows are back and redrawing is still off, so that they are placed once.
    arrange();
    if (focused >= 0) ListView_EnsureVisible(list_, focused, FALSE);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void ShellList::setIconSpacing(int horizontal, int vertical) {
    // Kept in any view, since arrange applies it when the icon view is entered later.
    iconSpacing_ = {horizontal, vertical};
    if (style_ != ViewStyle::Icon) return;  // only the icon view has it
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    arrange();
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

// Only the two icon views place items freely; in the list and details views there is nothing to
// arrange. The spacing goes first, as the arranging uses it.
void ShellList::arrange() {
    if (style_ == ViewStyle::Icon) ListView_SetIconSpacing(list_, iconSpacing_.cx, iconSpacing_.cy);
    if (style_ == ViewStyle::Icon || style_ == ViewStyle::SmallIcon) ListView_Arrange(list_, LVA_DEFAULT);
}

void ShellList::setImageList(ImageKind kind, HIMAGELIST images) {
    // Indexed by the kind, so the order must be that of ImageKind.
    static constexpr int kinds[] = {LVSIL_SMALL, LVSIL_NORMAL, LVSIL_STATE};
    ListView_SetImageList(list_, images, kinds[int(kind)]);
}

void ShellList::setColumnWidth(int column, int width) { ListView_SetColumnWidth(list_, column, width); }
int ShellList::columnWidth(int column) const { return ListView_GetColumnWidth(list_, column); }
int ShellList::columnCount() const { return Header_GetItemCount(ListView_GetHeader(list_)); }

// Texts of 260 characters or more are cut to fit the buffer, and a column that does not exist
// gives an empty text.
std::wstring ShellList::columnCaption(int column) const {
    wchar_t text[260] = {};
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text;
    lvc.cchTextMax = int(std::size(text));
    return ListView_GetColumn(list_, column, &lvc) ? std::wstring(text) : std::wstring();
}

void ShellList::setColumnCaption(int column, const std::wstring& caption) {
    // A copy, because LVCOLUMNW wants a pointer to writable text.
    std::wstring text = caption;
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT;
    lvc.pszText = text.data();
    ListView_SetColumn(list_, column, &lvc);
}

void ShellList::showColumnHeader(bool shown) {
    const LONG_PTR style = GetWindowLongPtrW(list_, GWL_STYLE);
    SetWindowLongPtrW(list_, GWL_STYLE, shown ? style & ~LVS_NOCOLUMNHEADER : style | LVS_NOCOLUMNHEADER);
    // A changed style bit alone does not lay the window out again; SWP_FRAMECHANGED makes it do
    // so, while the other flags keep size, place and order.
    SetWindowPos(list_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

int ShellList::horizontalScroll() const { return GetScrollPos(list_, SB_HORZ); }

void ShellList::hideToolTip() {
    // The tool tip window is asked for each time, since there may be none.
    if (HWND tip = ListView_GetToolTips(list_)) SendMessageW(tip, TTM_POP, 0, 0);
}

bool ShellList::pointerInside() const {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(list_, &at);
    RECT client;
    GetClientRect(list_, &client);
    return at.x > 0 && at.x < client.right && at.y > 0 && at.y < client.bottom;
}

// Hides the tip when tips are off, when another window is active, or when the pointer has left the
// list view.
void ShellList::hideToolTipWhenAway(bool tipsOn) {
    if (!tipsOn || GetActiveWindow() != GetAncestor(list_, GA_ROOT) || !pointerInside()) hideToolTip();
}

// Makes one variant of the list's font per combination of style bits and keeps it, so that drawing
// a row does not create a font each time. The list owns the fonts, and callers must not delete
// them.
HFONT ShellList::fontFor(int style) {
    auto [entry, isNew] = fonts_.try_emplace(style);
    if (isNew) {
        LOGFONTW font{};
        HFONT base = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
        GetObjectW(base ? base : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
        if (style & ItemLook::Bold) font.lfWeight = FW_BOLD;
        font.lfItalic = (style & ItemLook::Italic) != 0;
        font.lfUnderline = (style & ItemLook::Underline) != 0;
        font.lfStrikeOut = (style & ItemLook::StrikeOut) != 0;
        entry->second.reset(CreateFontIndirectW(&font));
    }
    return entry->second.get();
}

// Answers the control's custom-draw steps. Each answer decides which further steps come: rows are
// always asked for, while the steps after painting come only if a handler for them is set.
LRESULT ShellList::onCustomDrawNotify(NMLVCUSTOMDRAW& draw) {
    const int row = int(draw.nmcd.dwItemSpec);
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW | (onCustomDraw ? CDRF_NOTIFYPOSTPAINT : 0);
    case CDDS_POSTPAINT:
        if (onCustomDraw) onCustomDraw(draw.nmcd.hdc);
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREPAINT: {
        // The control can ask about a row that has just gone, and the handlers rely on a valid
        // one.
        if (row < 0 || row >= count()) return CDRF_DODEFAULT;
        LRESULT result = onAdvancedCustomDrawItem ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
        // The simple handler only describes a look, which is applied here; the advanced one then
        // draws on the device context itself and can suppress the normal drawing.
        if (onCustomDrawItem) {
            ItemLook look;
            onCustomDrawItem(row, look);
            if (look.background != CLR_DEFAULT) draw.clrTextBk = look.background;
            if (look.fontStyle != ItemLook::Plain) {
                SelectObject(draw.nmcd.hdc, fontFor(look.fontStyle));
                // Tells the control that the device context now holds another font; otherwise it
                // would measure and draw with its own.
                result |= CDRF_NEWFONT;
            }
        }
        if (onAdvancedCustomDrawItem) {
            bool defaultDraw = true;
            onAdvancedCustomDrawItem(row, DrawStage::PrePaint, draw.nmcd.hdc, defaultDraw);
            if (!defaultDraw) return CDRF_SKIPDEFAULT;
        }
        return result;
    }
    case CDDS_ITEMPOSTPAINT:
        if (onAdvancedCustomDrawItem && row >= 0 && row < count()) {
            // Only there to fill the parameter: the row is already painted, so its value is not
            // read afterwards.
            bool defaultDraw = true;
            onAdvancedCustomDrawItem(row, DrawStage::PostPaint, draw.nmcd.hdc, defaultDraw);
        }
        return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
}

void ShellList::sortByColumn(SortColumn column) {
    // Keep the selection on the same items, wherever they move.
    std::vector<std::size_t> selected;
    for (int row : selectedRows()) selected.push_back(item(row));
    // A click on the current sort column turns the order round; another column starts ascending.
    const bool ascending = column == table().sortColumn() ? !table().ascending() : true;
    contents_.sort(column, ascending);
    clearSelection();
    // The items were all shown before, and sorting hides none, so each has a row.
    for (std::size_t i : selected) ListView_SetItemState(list_, int(table().rowOf(i)), LVIS_SELECTED, LVIS_SELECTED);
    InvalidateRect(list_, nullptr, FALSE);
}

void ShellList::editName(int row) {
    // The verb and the F2 key pass the focused row, which is -1 when there is none.
    if (row < 0 || row >= count()) return;
    SetFocus(list_);
    ListView_EnsureVisible(list_, row, FALSE);
    ListView_EditLabel(list_, row);
}

// Makes a folder under the first free name and opens its name for editing. With "New" taken it
// tries "New (2)", then "New (3)", up to "New (9999)".
void ShellList::createNewFolder(const std::wstring& baseName) {
    const std::wstring& folderPath = contents_.folderPath();
    if (folderPath.empty() || isSearch()) return;
    std::wstring name = baseName;
    // Creating is itself the test for a free name, so no other program can take the name between a
    // check and the creation. folderPath ends in a backslash, so the name is simply added.
    for (int n = 2; !CreateDirectoryW(extendedLengthPath(folderPath + name).c_str(), nullptr); ++n) {
        if (GetLastError() != ERROR_ALREADY_EXISTS || n > 9999) return;  // no rights, or the folder is gone
        name = baseName + L" (" + std::to_wstring(n) + L")";
    }
    showMade(name);
    // When the filter hides the new folder, selectName fails and no editor opens, though the
    // folder has been made.
    if (selectName(name)) editName(selectedIndex());
}

// Adds an item known to be on disk at once, without waiting for the next poll. The selection is
// read first, as the rows may shift.
void ShellList::showMade(const std::wstring& name) {
    const Selection selected = selection();
    contents_.addFromDisk(name);
    reselect(selected, ListView_GetTopIndex(list_));
}

// Decides what becomes of an edited name. TRUE lets the control accept the text; FALSE keeps the
// old name, either because nothing was to change or because a refusal was stored and posted for
// another try.
LRESULT ShellList::endNameEdit(const LVITEMW& edited) {
    // Escape cancels, whatever the editor holds.
    if (edited.iItem < 0 || edited.iItem >= count() || GetKeyState(VK_ESCAPE) < 0) return FALSE;
    const HWND editor = ListView_GetEditControl(list_);
    // Read from the editor, which still exists during this notification, so that an emptied name
    // can be told from a cancelled edit.
    const std::wstring typed = editor ? windowText(editor) : std::wstring(edited.pszText ? edited.pszText : L"");
    // Some list views hand over no text for an emptied name, as for an unchanged one.
    if (!edited.pszText && !typed.empty()) return FALSE;
    std::optional<RenameRefusal> refusal = renameItem(edited.iItem, edited.pszText ? edited.pszText : L"");
    if (!refusal) return TRUE;
    wchar_t shown[MAX_PATH] = L"";
    ListView_GetItemText(list_, edited.iItem, 0, shown, int(std::size(shown)));
    refusal->typed = typed;
    refusal->name = shown;
    // Remembers the item by name, not by row, because items may move or go before the posted
    // message arrives.
    retry_ = Retry{std::move(*refusal), std::wstring(table().name(item(edited.iItem)))};
    // The editor cannot open again while it is closing.
    PostMessageW(hwnd_, retryRenameMessage, 0, 0);
    return FALSE;
}

// Renames the item on disk and returns nothing on success or when the name is unchanged. Otherwise
// the result says why, so that the owner can explain it to the user.
std::optional<ShellList::RenameRefusal> ShellList::renameItem(int row, const std::wstring& newName) {
    using Reason = RenameRefusal::Reason;
    // The system drops trailing dots and spaces: a name of nothing else names no file.
    if (newName.find_first_not_of(L". ") == std::wstring::npos) return RenameRefusal{Reason::NoName};
    // Checked beforehand for a clear reason; a backslash would otherwise be read as part of a
    // path.
    if (newName.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos) return RenameRefusal{Reason::BadCharacters};
    const std::size_t i = item(row);
    const std::wstring name = withHiddenEnd(row, newName);
    // Compared with regard to case, so changing only "readme" to "README" still counts as a
    // rename.
    if (name == table().name(i)) return std::nullopt;
    if (const DWORD error = contents_.rename(i, name)) {
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return RenameRefusal{Reason::NameTaken};
        return RenameRefusal{.reason = Reason::SystemRefused, .systemText = systemMessage(error)};
    }
    // The new name can have another extension and so another icon, which imageIndex finds at the
    // next drawing.
    images_.erase(i);
    ownImages_.erase(i);
    return std::nullopt;
}

// Adds back an ending that displayName leaves out. With "report.txt" shown as "report", typing
// "notes" gives "notes.txt", while "notes.TXT" stays as typed. If the shown name is not the
// beginning of the real one, nothing can be told to be hidden, and the text is used unchanged.
std::wstring ShellList::withHiddenEnd(int row, const std::wstring& typed) const {
    const std::wstring_view own = table().name(item(row));
    const std::wstring shown = displayName(row);
    if (shown.size() >= own.size() || !own.starts_with(shown)) return typed;
    const std::wstring_view hidden = own.substr(shown.size());
    const bool typedIt = typed.size() >= hidden.size() &&
                         equalsIgnoreCaseAscii(std::wstring_view(typed).substr(typed.size() - hidden.size()), hidden);
    return typedIt ? typed : typed + std::wstring(hidden);
}

// Reports the refusal, then opens the editor again with the refused text selected, so that the
// user can correct it.
void ShellList::retryRename() {
    if (!retry_) return;
    // Taken out before the handler is called: the handler may show a message box, which handles
    // further messages, and the same refusal must not come twice.
    const Retry retry = *std::exchange(retry_, std::nullopt);
    if (onRenameRefused) onRenameRefused(retry.refusal);
    // The item may have gone meanwhile, or moved.
    const auto i = contents_.itemOfName(retry.itemName);
    if (!i || table().rowOf(*i) == ItemTable::notShown) return;
    editName(int(table().rowOf(*i)));
    if (HWND editor = ListView_GetEditControl(list_)) {
        SetWindowTextW(editor, retry.refusal.typed.c_str());
        SendMessageW(editor, EM_SETSEL, 0, -1);
    }
}

// Takes in what the folder watching has found. Selection, top row and count are read first,
// because takeChanges already renumbers the items.
void ShellList::applyChanges() {
    Selection selected = selection();
    const int top = ListView_GetTopIndex(list_);
    const std::size_t itemsBefore = table().size();
    const FolderContents::Changes changes = contents_.takeChanges();
    if (changes.vanished) {
        leaveVanishedFolder();
        return;
    }
    takeIn(changes, std::move(selected), top, itemsBefore);
}

// Brings everything that is keyed by item number in line with the changed table. Expects the state
// from before the change, and changes.removed in ascending order with the old numbers.
void ShellList::takeIn(const FolderContents::Changes& changes, Selection selected, int top, std::size_t itemsBefore) {
    if (!changes.any) return;
    // The items after each one gone moved up; those gone are forgotten.
    const auto renumbered = [&](std::size_t i) -> std::optional<std::size_t> {
        const auto below = std::lower_bound(changes.removed.begin(), changes.removed.end(), i);
        if (below != changes.removed.end() && *below == i) return std::nullopt;
        return i - std::size_t(below - changes.removed.begin());
    };
    // Icons already found move along with their items, so that they need not be looked up again.
    for (auto* byItem : {&images_, &ownImages_}) {
        std::unordered_map<std::size_t, int> kept;
        for (const auto& [i, value] : *byItem)
            if (const auto now = renumbered(i)) kept.emplace(*now, value);
        byItem->swap(kept);
    }
    std::vector<std::size_t> stillSelected;
    for (std::size_t i : selected.items)
        if (const auto now = renumbered(i)) stillSelected.push_back(*now);
    selected.items = std::move(stillSelected);
    if (selected.focused) selected.focused = renumbered(*selected.focused);
    // All selected stays all of those there before: what came is not selected.
    if (const std::size_t kept = itemsBefore - changes.removed.size(); selected.all && table().size() > kept) {
        selected.all = false;
        for (std::size_t i = 0; i < kept; ++i) selected.items.push_back(i);
    }
    reselect(selected, top);
    // Told after the rows and the selection are right again, so a handler can read both.
    if (onItemsChanged) onItemsChanged();
    if (changes.subfolders)
        for (const auto& listener : subfolderListeners_) listener();
}

void ShellList::leaveVanishedFolder() {
    // The folder was deleted or its drive went away: show the nearest folder that is left,
    // never items that are gone.
    ShellLocation up = folder().parent();
    // Climbs until a folder answers, ending at the latest at the Desktop or at a folder without a
    // path, which cannot be tested on disk.
    for (std::wstring path = up.path();
         !up.isDesktop() && !path.empty() && GetFileAttributesW(extendedLengthPath(path).c_str()) == INVALID_FILE_ATTRIBUTES;
         path = up.path())
        up = up.parent();
    setFolder(up);
    // A folder went in the one now shown: the one just left, or one on the way to it.
    for (const auto& listener : subfolderListeners_) listener();
}

LRESULT ShellList::onNotify(NMHDR& header) {
    // Notifications from other windows, such as the list view's header, are not for the code
    // below.
    if (header.hwndFrom != list_) return 0;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& lv = reinterpret_cast<NMLVDISPINFOW&>(header).item;
        // The control can still ask for a row beyond the current count, and item(row) must not be
        // called for it.
        if (lv.iItem < 0 || lv.iItem >= count()) return 0;
        if (lv.mask & LVIF_IMAGE) {
            // An image set by the owner goes before the item's own icon, but only while such
            // images are switched on.
            const auto own = ownImagesShown_ ? ownImages_.find(item(lv.iItem)) : ownImages_.end();
            lv.iImage = own != ownImages_.end() ? own->second : imageIndex(lv.iItem);
        }
        if (lv.mask & LVIF_TEXT) {
            std::wstring text;
            switch (lv.iSubItem) {
            case 0: text = displayName(lv.iItem); break;
            case 1: text = sizeText(lv.iItem); break;
            case 2: text = typeText(lv.iItem); break;
            case 3: text = modifiedText(lv.iItem); break;
            case 4: text = withoutTrailingBackslash(contents_.itemFolder(item(lv.iItem))); break;
            }
            // Cuts a text that is too long for the control's buffer and still ends it with a NUL.
            lstrcpynW(lv.pszText, text.c_str(), lv.cchTextMax);
        }
        return 0;
    }
    case LVN_ITEMCHANGED: {
        const NMLISTVIEW& change = reinterpret_cast<NMLISTVIEW&>(header);
        const bool was = (change.uOldState & LVIS_SELECTED) != 0, is = (change.uNewState & LVIS_SELECTED) != 0;
        // Changes of focus come through here too; only a changed selected bit is reported.
        if ((change.uChanged & LVIF_STATE) && was != is && onSelectionChange && !quietSelection_)
            onSelectionChange(change.iItem, change.iItem, is);
        return 0;
    }
    // A virtual list view reports a range of rows, such as one from a Shift click, in this single
    // notification, so both cases are needed.
    case LVN_ODSTATECHANGED: {
        const NMLVODSTATECHANGE& change = reinterpret_cast<NMLVODSTATECHANGE&>(header);
        const bool was = (change.uOldState & LVIS_SELECTED) != 0, is = (change.uNewState & LVIS_SELECTED) != 0;
        if (was != is && onSelectionChange && !quietSelection_) onSelectionChange(change.iFrom, change.iTo, is);
        return 0;
    }
    case LVN_COLUMNCLICK: {
        static constexpr SortColumn columns[] = {SortColumn::Name, SortColumn::Size, SortColumn::Type,
                                                 SortColumn::Modified};
        const int column = reinterpret_cast<NMLISTVIEW&>(header).iSubItem;
        // The search's folder column has index 4 and no sort order, so a click on it does nothing.
        if (column >= 0 && column < 4) sortByColumn(columns[column]);
        return 0;
    }
    case LVN_BEGINLABELEDITW: {
        const int row = reinterpret_cast<NMLVDISPINFOW&>(header).item.iItem;
        return row < 0 || row >= count() || !canRename(row);  // TRUE refuses the edit
    }
    case LVN_ENDLABELEDITW:
        return endNameEdit(reinterpret_cast<NMLVDISPINFOW&>(header).item);
    case NM_HOVER:
        // A list that selects what the pointer rests on would take the focus from the editor,
        // which ends the edit.
        return ListView_GetEditControl(list_) != nullptr;
    case NM_DBLCLK:
        if (onDoubleClick) onDoubleClick();
        return 0;
    case LVN_ITEMACTIVATE: {
        const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
        // Only folders are opened here; for a file the activation has no effect, and onDoubleClick
        // is left to the owner.
        if (row >= 0 && row < count() && isFolder(row)) enterFolder(row);
        return 0;
    }
    case LVN_KEYDOWN: {
        const WORD key = reinterpret_cast<NMLVKEYDOWN&>(header).wVKey;
        // The high bit of the key state makes it negative while the key is down.
        const bool control = GetKeyState(VK_CONTROL) < 0;
        // Delete, copy, cut and paste go through doVerb, so the owner's onVerb can take them over
        // as it can from a menu. Ctrl+A, F2, F5 and Backspace act directly.
        if (key == VK_BACK) goUp();
        else if (key == VK_F2) editName(ListView_GetNextItem(list_, -1, LVNI_FOCUSED));
        else if (key == VK_F5) refresh();
        else if (key == VK_DELETE) doVerb(L"delete");
        else if (control && key == 'A') selectAll();
        else if (control && key == 'C') doVerb(L"copy");
        else if (control && key == 'X') doVerb(L"cut");
        else if (control && key == 'V') doVerb(L"paste");
        return 0;
    }
    case NM_CUSTOMDRAW:
        return onCustomDrawNotify(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    case LVN_GETINFOTIPW: {
        auto& tip = reinterpret_cast<NMLVGETINFOTIPW&>(header);
        if (!onInfoTip || tip.iItem < 0 || tip.iItem >= count() || !tip.pszText || tip.cchTextMax <= 0) return 0;
        // The handler starts from the shown name and may replace it; the result is cut to the room
        // the tip has.
        std::wstring text = displayName(tip.iItem);
        onInfoTip(tip.iItem, text);
        lstrcpynW(tip.pszText, text.c_str(), tip.cchTextMax);
        return 0;
    }
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG:
        // Covers both mouse buttons. Items without a path cannot be dragged, and with none left no
        // drag begins.
        if (const auto paths = selectedPaths(); !paths.empty()) dragFilesOut(paths);
        return 0;
    }
    return 0;
}

LRESULT ShellList::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_NOTIFY:
        return onNotify(*reinterpret_cast<NMHDR*>(lParam));
    case WM_SETFOCUS:
        // The container has nothing to type into, so the focus goes on to the list view.
        SetFocus(list_);
        return 0;
    case WM_CONTEXTMENU:
        showContextMenu(lParam);
        return 0;
    case retryRenameMessage:
        retryRename();
        return 0;
    // Sent to the container while its children still exist, so the drop target and the hook can
    // still be taken off the list view.
    case WM_DESTROY:  // also when a parent goes first
        watchTimer_.stop();
        RevokeDragDrop(list_);
        listHook_.reset();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
