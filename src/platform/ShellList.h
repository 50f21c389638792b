#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ItemTable.h"
#include "platform/FolderWatcher.h"
#include "platform/Handles.h"
#include "platform/ShellLocation.h"
#include "platform/ShellMenu.h"
#include "platform/Timer.h"
#include "platform/WindowSubclass.h"

// Our shell file list: a virtual list view of one folder. A file-system folder is listed
// from one directory enumeration, and only what is drawn or acted on asks the shell
// anything (icons and type names, cached per extension where the type decides them);
// virtual folders go through the shell's folder object. The list follows changes on disk
// by itself. Rows are addressed by their index in the list as shown.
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

    explicit ShellList(HWND parent);
    ~ShellList();
    ShellList(const ShellList&) = delete;
    ShellList& operator=(const ShellList&) = delete;

    HWND handle() const { return hwnd_; }    // the container, to place and size
    HWND listView() const { return list_; }  // the list view inside it

    // The folder. Each change fills the list again and then reports onFolderChanged.
    const ShellLocation& folder() const { return folder_; }
    void setPath(const std::wstring& path);  // a path the shell cannot parse gives the Desktop
    void setIdList(PCIDLIST_ABSOLUTE idList);  // copied; none gives the Desktop
    void setFolder(const ShellLocation& location);
    std::wstring path() const { return folder_.path(); }
    void refresh();  // the same folder listed again, with every event
    void refill();   // ... with the fill's events only: the folder did not change
    void goUp();

    // Items, by row.
    int count() const { return int(items_.size()); }
    std::wstring itemPath(int row) const;  // "" for a virtual item
    std::wstring displayName(int row) const;
    IdList itemIdList(int row) const;       // absolute
    bool isFolder(int row) const;
    bool isFileSystem(int row) const;
    bool isLink(int row) const;
    bool canRename(int row) const;
    bool stillValid(int row) const;         // the item still exists
    std::wstring typeText(int row);
    // The type name the list shows for a file-system item of that name.
    std::wstring typeNameOf(std::wstring_view name, bool folder);
    // As the folder's listing gave them: bytes, and the last write in FILETIME ticks (0 for a virtual item).
    std::int64_t fileSize(int row) const { return items_.size(item(row)); }
    std::uint64_t writeTime(int row) const { return items_.writeTime(item(row)); }
    std::wstring sizeText(int row) const;
    std::wstring modifiedText(int row) const;
    int imageIndex(int row);                // in the system image lists
    // A row's own image in the large list, drawn instead of its system icon while own images
    // are shown (the wide view's pages); forgotten when the folder is listed again.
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
    // "base name (2)" ...) is made and its name opened for editing.
    void editName(int row);
    void createNewFolder(const std::wstring& baseName);

    // The clipboard, the recycle bin and the shell's menus, as the keys and the mouse reach them.
    void copySelection();
    void cutSelection();
    void paste();
    void deleteSelection(bool permanently);
    ShellMenu selectionMenu();   // the selected items' menu
    ShellMenu backgroundMenu();  // the menu of the list's empty space
    ShellMenu folderMenu();      // the folder itself, as its parent shows it
    IDropTarget* dropTarget() const { return dropTarget_.get(); }  // registered for the list view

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
    const ItemTable& table() const { return items_; }

    // An item about to be added, as the folder's listing describes it.
    struct NewItem {
        std::wstring_view path;  // "" for an item without a file-system path
        std::int64_t size = 0;
        std::uint64_t writeTime = 0;  // FILETIME ticks
        std::uint32_t attributes = 0;
        bool isFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    };
    // The fill cycle: start, one call per item (clear canAdd to leave it out; also for
    // items that appear later), complete, then the folder change.
    std::function<void()> onFillStart;
    std::function<void(const NewItem& item, bool& canAdd)> onAddItem;
    std::function<void()> onFillComplete;
    std::function<void()> onFolderChanged;
    // Rows first..last became selected or unselected; first -1 stands for every row.
    std::function<void(int first, int last, bool selected)> onSelectionChange;

    // Drawing, per item: the look before the list draws it; then the stages around the
    // list's own drawing (clear defaultDraw before it to draw the item entirely yourself).
    std::function<void(int row, ItemLook& look)> onCustomDrawItem;
    std::function<void(int row, DrawStage stage, HDC dc, bool& defaultDraw)> onAdvancedCustomDrawItem;
    // After the whole list is drawn.
    std::function<void(HDC dc)> onCustomDraw;
    // The tip of an item, its name on entry; leave it empty for none.
    std::function<void(int row, std::wstring& tip)> onInfoTip;
    // A double click in the list, before the list opens the item under the pointer.
    std::function<void()> onDoubleClick;
    // Every message of the list view, after the list view itself handled it.
    std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onListMessage;

    // The verbs of the keys and the menus on the selection ("copy", "cut", "paste", "delete" ...)
    // go here first; true when the owner did the work.
    std::function<bool(const std::wstring& verb)> onVerb;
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
    std::vector<int> selectedRows() const;
    void showContextMenu(LPARAM at);
    void leaveVanishedFolder();
    HFONT fontFor(int style);
    void fill();
    void folderChanged();
    void setEveryState(UINT selected);  // LVIS_SELECTED or 0 for every row
    // Lays the items out again where the view places them by itself, while not drawing.
    void arrange();
    // True when the entries came sorted as the list sorts.
    bool fillFromDisk(const std::wstring& folderPath);
    void fillFromShell();
    bool offer(const NewItem& item);
    void applyChanges();
    bool addFromDisk(const std::wstring& name);  // false when not added
    bool renameItem(int row, const std::wstring& newName);
    int itemOfName(std::wstring_view name) const;
    void showCount();
    std::size_t item(int row) const { return items_.displayIndex(std::size_t(row)); }
    std::wstring childPath(std::size_t item) const;
    struct ExtensionFacts { int image = -1; std::wstring type; };
    const ExtensionFacts& factsFor(std::wstring_view name, bool folder);

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    std::optional<WindowSubclass> listHook_;  // hands the list view's messages to onListMessage
    ShellLocation folder_;
    std::wstring folderPath_;  // with a trailing backslash; "" for a virtual folder
    bool folderIsLocal_ = true;
    ItemTable items_;
    std::vector<IdList> virtualItems_;  // by item, for virtual folders only
    std::vector<std::int32_t> images_;  // by item; -1 until drawn
    std::vector<std::int32_t> ownImages_;  // by item; -1 for none
    bool ownImagesShown_ = false;
    std::unordered_map<std::wstring, ExtensionFacts> extensionFacts_;
    FolderWatcher watcher_;
    Timer watchTimer_{[this] { applyChanges(); }};  // takes in what the watcher saw
    std::vector<std::function<void()>> folderListeners_;
    std::vector<std::function<void()>> subfolderListeners_;
    ComPtr<IDropTarget> dropTarget_;
    std::unordered_map<int, GdiObject<HFONT>> fonts_;  // by ItemLook font style
    ViewStyle style_ = ViewStyle::Report;
    bool quietSelection_ = false;  // the selection is put back as it was
    SIZE iconSpacing_{80, 76};  // room for a 32-pixel icon and two lines of name
};
