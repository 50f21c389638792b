#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ItemTable.h"
#include "platform/FolderWatcher.h"
#include "platform/ShellLocation.h"

// Our shell file list: a virtual list view of one folder. A file-system folder is listed
// from one directory enumeration, and only what is drawn or acted on asks the shell
// anything (icons and type names, cached per extension where the type decides them);
// virtual folders go through the shell's folder object. The list follows changes on disk
// by itself. Rows are addressed by their index in the list as shown.
class ShellList {
public:
    enum class ViewStyle { Icon, SmallIcon, List, Report };

    explicit ShellList(HWND parent);
    ~ShellList();
    ShellList(const ShellList&) = delete;
    ShellList& operator=(const ShellList&) = delete;

    HWND handle() const { return hwnd_; }    // the container, to place and size
    HWND listView() const { return list_; }  // the list view inside it

    // The folder. Each change fills the list again and then reports OnFolderChanged.
    const ShellLocation& folder() const { return folder_; }
    void setPath(const std::wstring& path);  // a path the shell cannot parse gives the Desktop
    void setIdList(PCIDLIST_ABSOLUTE idList);  // copied; none gives the Desktop
    void setFolder(const ShellLocation& location);
    std::wstring path() const { return folder_.path(); }
    void refresh();  // the same folder listed again, with every event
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
    std::wstring sizeText(int row) const;
    std::wstring modifiedText(int row) const;
    int imageIndex(int row);                // in the system image lists

    int selectedIndex() const;  // the first selected row, or -1
    int selectedCount() const;
    void selectAll();
    void clearSelection();
    int itemAt(POINT client) const;  // client coordinates of the list view

    // In-place editing: F2 on the focused item; a new folder named base name (or
    // "base name (2)" ...) is made and its name opened for editing.
    void editName(int row);
    void createNewFolder(const std::wstring& baseName);

    void setViewStyle(ViewStyle style);
    ViewStyle viewStyle() const { return style_; }
    // A click on a column header sorts by it; the same column again reverses the order.
    void sortByColumn(SortColumn column);
    const ItemTable& table() const { return items_; }

    // The fill cycle: start, one call per item (clear canAdd to leave it out; also for
    // items that appear later), complete, then the folder change.
    std::function<void()> OnFillStart;
    std::function<void(const std::wstring& path, bool& canAdd)> OnAddItem;
    std::function<void()> OnFillComplete;
    std::function<void()> OnFolderChanged;

    // Controls linked to the list (folder combo, tree) hear of every folder change, after
    // OnFolderChanged.
    void addFolderListener(std::function<void()> listener) { folderListeners_.push_back(std::move(listener)); }

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onNotify(NMHDR& header);
    void fill();
    void folderChanged();
    void fillFromDisk(const std::wstring& folderPath);
    void fillFromShell();
    bool offer(const std::wstring& itemPath);
    void applyChanges();
    void addFromDisk(const std::wstring& name);
    bool renameItem(int row, const std::wstring& newName);
    int itemOfName(std::wstring_view name) const;
    void showCount();
    std::size_t item(int row) const { return items_.displayIndex(std::size_t(row)); }
    std::wstring childPath(std::size_t item) const;
    struct ExtensionFacts { int image = -1; std::wstring type; };
    const ExtensionFacts& factsFor(std::size_t item);

    HWND hwnd_ = nullptr;
    HWND list_ = nullptr;
    ShellLocation folder_;
    std::wstring folderPath_;  // with a trailing backslash; "" for a virtual folder
    ItemTable items_;
    std::vector<IdList> virtualItems_;  // by item, for virtual folders only
    std::vector<std::int32_t> images_;  // by item; -1 until drawn
    std::unordered_map<std::wstring, ExtensionFacts> extensionFacts_;
    FolderWatcher watcher_;
    std::vector<std::function<void()>> folderListeners_;
    ViewStyle style_ = ViewStyle::Report;
};
