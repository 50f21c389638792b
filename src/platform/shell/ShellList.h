#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ItemTable.h"
#include "platform/shell/FolderContents.h"
#include "platform/win/ComPtr.h"
#include "platform/win/Handles.h"
#include "platform/shell/ShellLocation.h"
#include "platform/shell/ShellMenu.h"
#include "platform/win/Timer.h"
#include "platform/win/WindowSubclass.h"

// Our shell file list: a virtual list view of one folder's contents. The folder is read on the
// background work (a file-system folder from one directory enumeration, a virtual one through
// the shell's folder object) while the list shows that it is loading; only what is drawn or
// acted on asks the shell anything (icons and type names, cached per extension where the type
// decides them). The list follows changes on disk by itself. Rows are addressed by their index
// in the list as shown: the items the row filter lets through, in sort order.
enum class DrawStage { PrePaint, PostPaint };

class ShellList {
public:
    enum class ViewStyle { Icon, SmallIcon, List, Report };
    enum class ImageKind { Small, Large, State };
    // How one item is drawn, set by onCustomDrawItem before the list draws it.
    struct ItemLook {
        enum FontStyle { Plain = 0, Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
        COLORREF background = CLR_DEFAULT;
        int fontStyle = Plain;
    };

    // Drops on the list land in the folder item under the pointer, elsewhere in the list's folder.
    ShellList(HWND parent, WorkPool& work);
    // Drops go to the owner's target instead; a null one takes none.
    ShellList(HWND parent, WorkPool& work, ComPtr<IDropTarget> dropTarget);
    ~ShellList();
    ShellList(const ShellList&) = delete;
    ShellList& operator=(const ShellList&) = delete;

    HWND handle() const { return hwnd_; }    // the container, to place and size
    HWND listView() const { return list_; }  // the list view inside it

    // The folder. Each change reports onFolderChanged at once and begins reading the folder,
    // whose items come later (onFillComplete). A reading of that folder begun already (a new
    // tab's read-ahead) is taken over.
    const ShellLocation& folder() const { return contents_.folder(); }
    // A path the shell cannot parse gives the Desktop; the item named selectName, if any, is
    // selected once listed.
    void setPath(const std::wstring& path, std::wstring selectName = {});
    void setIdList(PCIDLIST_ABSOLUTE idList);  // copied; none gives the Desktop
    void setFolder(const ShellLocation& location, std::shared_ptr<FolderListing> readAhead = nullptr,
                   std::wstring selectName = {});
    std::wstring path() const { return folder().path(); }
    // Finds instead of a folder's items: the names matching text in the folder at path and
    // everything below it, shown as the walk finds them, each with its folder in a column of its
    // own. Told as a folder change and a fill whose end (onFillComplete) is the walk's end; each
    // stretch of finds in between is told by onFound. Leaving for a folder ends the search.
    void search(const std::wstring& path, const std::wstring& text);
    bool isSearch() const { return contents_.isSearch(); }
    bool searching() const { return contents_.searching(); }
    // The walk ends where it is; what it found stays.
    void stopSearch() { contents_.stopSearch(); }
    std::function<void()> onFound;
    // The caption of a search's folder column.
    std::wstring folderColumnCaption = L"In Folder";
    // The same folder read again, its items shown until the new ones come; a search searches again.
    void refresh();
    // The folder is being read.
    bool listing() const { return contents_.listing(); }
    // The last reading was refused: access denied, or the folder held by another program.
    bool refused() const { return contents_.refused(); }
    // Which items are shown (all, without asking each, when none), asked again by applyFilter
    // and for each item that comes or changes. No listing: the filter works on the items held.
    void setRowFilter(std::function<bool(std::size_t item)> filter) { contents_.shows = std::move(filter); }
    void applyFilter();
    void goUp();

    // Items, by row.
    int count() const { return int(contents_.items().shownCount()); }
    std::wstring itemPath(int row) const;  // "" for a virtual item
    std::wstring displayName(int row) const;  // as shown: through shownName
    IdList itemIdList(int row) const;       // absolute
    bool isFolder(int row) const;
    bool isFileSystem(int row) const;
    bool isLink(int row) const;
    bool canRename(int row) const;
    bool stillValid(int row) const;         // the item still exists
    std::wstring typeText(int row);
    // The type name the list shows for a file-system item of that name.
    std::wstring typeNameOf(std::wstring_view name, bool folder);
    // As the folder's listing gave them: bytes, the last write and the creation in FILETIME ticks.
    std::int64_t fileSize(int row) const { return table().size(item(row)); }
    std::uint64_t writeTime(int row) const { return table().writeTime(item(row)); }
    std::uint64_t createTime(int row) const { return table().createTime(item(row)); }
    // Modified, created or last read on today's date, in local time, as the listing says.
    bool touchedToday(int row) const;
    std::wstring sizeText(int row) const;
    std::wstring modifiedText(int row) const;
    int imageIndex(int row);                // in the system image lists
    // A row's own image in the large list, drawn instead of its system icon while own images
    // are shown (the wide view's thumbnails); forgotten when the folder is listed again.
    void setOwnImage(int row, int image);
    void showOwnImages(bool shown);

    int selectedIndex() const;  // the first selected row, or -1
    int selectedCount() const;
    void selectAll();
    void clearSelection();
    // The item of that name alone is selected, focused and scrolled to; false when none is shown.
    bool selectName(std::wstring_view name);
    int itemAt(POINT client) const;  // client coordinates of the list view
    std::vector<std::wstring> selectedPaths() const;  // of the selected file-system items

    // In-place editing: F2 on the focused item; a new folder named base name (or
    // "base name (2)" ...) is made and its name opened for editing. A name that is not taken
    // is reported to onRenameRefused, and the editor opens again with the typed text.
    void editName(int row);
    void createNewFolder(const std::wstring& baseName);
    // An item the program has just made in the list's folder shows at once, in its sorted place.
    void showMade(const std::wstring& name);

    // The clipboard, the recycle bin and the shell's menus, as the keys and the mouse reach them.
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection(bool permanently);
    // The selected items of a search that are gone from disk leave the list; a folder's watcher
    // tells that by itself.
    void forgetDeletedFinds();
    ShellMenu selectionMenu();   // the selected items' menu
    ShellMenu backgroundMenu();  // the menu of the list's empty space
    ShellMenu folderMenu();      // the folder itself, as its parent shows it
    IDropTarget* dropTarget() const { return dropTarget_.get(); }  // registered for the list view; null for none

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }
    // The lists are the caller's and must outlive their use here; a state list sets the
    // rows' height.
    void setImageList(ImageKind kind, HIMAGELIST images);
    void setIconSpacing(int horizontal, int vertical);  // of the icon view, in pixels
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    int columnCount() const;
    std::wstring columnCaption(int column) const;
    void setColumnCaption(int column, const std::wstring& caption);
    void showColumnHeader(bool shown);  // the list view's own header, in the report view
    int horizontalScroll() const;       // how far the report view is scrolled to the side, in pixels
    // The list's own tooltip goes away until the pointer moves to another item.
    void hideToolTip();
    // ... and so it does when tips are off, when the list's window is not the active one, or
    // when the pointer is not strictly inside the list (on its edge counts as gone).
    void hideToolTipWhenAway(bool tipsOn);
    // The pointer is strictly inside the list view (its edge does not count).
    bool pointerInside() const;
    // A click on a column header sorts by it; the same column again reverses the order.
    void sortByColumn(SortColumn column);
    // Every item of the folder, shown or not.
    const ItemTable& table() const { return contents_.items(); }
    const FolderContents& contents() const { return contents_; }

    // The fill cycle: start (a reading begins, or the filter changes), complete (the rows are
    // there). A new folder reports onFolderChanged right after its start.
    std::function<void()> onFillStart;
    std::function<void()> onFillComplete;
    std::function<void()> onFolderChanged;
    // Items came, went or changed on disk and the rows follow.
    std::function<void()> onItemsChanged;
    // While off, changes on disk wait; switched on, they are taken in at once.
    void setWatching(bool on);
    // Rows first..last became selected or unselected; first -1 stands for every row.
    std::function<void(int first, int last, bool selected)> onSelectionChange;

    // Drawing, per item: the look before the list draws it; then the stages around the
    // list's own drawing (clear defaultDraw before it to draw the item entirely yourself).
    std::function<void(int row, ItemLook& look)> onCustomDrawItem;
    std::function<void(int row, DrawStage stage, HDC dc, bool& defaultDraw)> onAdvancedCustomDrawItem;
    // After the whole list is drawn.
    std::function<void(HDC dc)> onCustomDraw;
    // The name shown for an item, from its own (file) name; its own name when unset. Set it
    // before the folder is shown. A rename keeps what a shorter shown name leaves off the end
    // of the item's own (an extension), unless the typed name ends with it.
    std::function<std::wstring(int row, std::wstring_view name)> shownName;
    // The tip of an item, its name on entry; leave it empty for none.
    std::function<void(int row, std::wstring& tip)> onInfoTip;
    // A double click in the list, before the list opens the item under the pointer.
    std::function<void()> onDoubleClick;
    // Every message of the list view, after the list view itself handled it.
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onListMessage;

    struct RenameRefusal {
        enum class Reason { NoName, BadCharacters, NameTaken, SystemRefused };
        Reason reason;
        std::wstring typed;       // as the user typed it
        std::wstring name;        // the item's, as the list shows it
        std::wstring systemText;  // the system's reason, when it refused
    };
    std::function<void(const RenameRefusal& refusal)> onRenameRefused;

    // The verbs of the keys and the menus on the selection ("copy", "cut", "paste", "delete" ...)
    // go here first; true when the owner did the work.
    std::function<bool(const std::wstring& verb)> onVerb;
    // Entries of the owner's own for the selected items' menu, added before it shows.
    std::function<void(ShellMenu& menu)> addToSelectionMenu;
    // The menu of a right click on empty space; the folder background's when unset.
    std::function<ShellMenu()> emptySpaceMenu;

    // Controls linked to the list (folder combo, tree) hear of every folder change, before
    // onFolderChanged.
    void addFolderListener(std::function<void()> listener) { folderListeners_.push_back(std::move(listener)); }
    // ... and of folders appearing or going in the list's folder.
    void addSubfolderListener(std::function<void()> listener) { subfolderListeners_.push_back(std::move(listener)); }

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onNotify(NMHDR& header);
    LRESULT onCustomDrawNotify(NMLVCUSTOMDRAW& draw);
    bool doVerb(const std::wstring& verb);
    void enterFolder(int row);  // the row's folder becomes the list's
    std::vector<int> selectedRows() const;
    void showContextMenu(LPARAM at);
    void leaveVanishedFolder();
    HFONT fontFor(int style);
    void onListed(const ItemTable& before);
    void showRows();
    void folderChanged();
    void setEveryState(UINT selected);  // LVIS_SELECTED or 0 for every row
    // Lays the items out again where the view places them by itself, while not drawing.
    void arrange();
    void applyChanges();
    void showFound();
    void showFolderColumn(bool shown);
    LRESULT endNameEdit(const LVITEMW& edited);
    // Why the name was not taken; none when it was, or when it did not change.
    std::optional<RenameRefusal> renameItem(int row, const std::wstring& newName);
    // The typed name with what the shown name leaves off the end of the item's own, unless typed.
    std::wstring withHiddenEnd(int row, const std::wstring& typed) const;
    // After a refusal, posted: the user hears why, then edits the name again.
    void retryRename();
    // The rows changed under the list view: these items (all when none) are selected again and
    // the focus put back, the view kept where it was.
    struct Selection {
        bool all = false;
        std::vector<std::size_t> items;
        std::optional<std::size_t> focused;
    };
    Selection selection() const;
    void reselect(const Selection& selection, int topRow);
    // The rows follow items that came, went or changed; the selection and the view stay.
    void takeIn(const FolderContents::Changes& changes, Selection selected, int top, std::size_t itemsBefore);
    std::size_t item(int row) const { return table().displayIndex(std::size_t(row)); }
    struct ExtensionFacts { int image = -1; std::wstring type; };
    const ExtensionFacts& factsFor(std::wstring_view name, bool folder);

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    std::optional<WindowSubclass> listHook_;  // hands the list view's messages to onListMessage
    FolderContents contents_;
    // By item, once drawn: the system icon, and an own image of the large list.
    std::unordered_map<std::size_t, int> images_, ownImages_;
    bool ownImagesShown_ = false;
    std::wstring selectWhenListed_;
    std::unordered_map<std::wstring, ExtensionFacts> extensionFacts_;
    Timer watchTimer_{[this] { applyChanges(); }};  // takes in what the watcher saw
    std::vector<std::function<void()>> folderListeners_;
    std::vector<std::function<void()>> subfolderListeners_;
    ComPtr<IDropTarget> dropTarget_;
    std::unordered_map<int, GdiObject<HFONT>> fonts_;  // by ItemLook font style
    ViewStyle style_ = ViewStyle::Report;
    bool quietSelection_ = false;  // the selection is put back as it was
    struct Retry {
        RenameRefusal refusal;
        std::wstring itemName;
    };
    std::optional<Retry> retry_;
    SIZE iconSpacing_{80, 76};  // room for a 32-pixel icon and two lines of name
};
