#pragma once
#include <memory>
#include <string>

#include "platform/shell/FolderListing.h"
#include "core/Paths.h"
#include "platform/shell/IdList.h"

// What a tab or a pane is asked to open: nothing in particular (a blank tab, which shows the
// Desktop), a folder by its path (perhaps with one of its items selected), a shell item by its
// id list, or a search in a folder.
class FolderTarget {
public:
    static FolderTarget blank() { return FolderTarget(); }
    // An empty path gives a blank target.
    static FolderTarget atPath(std::wstring path) {
        FolderTarget target;
        target.path_ = std::move(path);
        return target;
    }
    // The folder an item lies in, with the item selected.
    static FolderTarget showingItem(const std::wstring& itemPath);
    // The names matching text in the folder at folderPath and everything below it.
    static FolderTarget searchIn(std::wstring folderPath, std::wstring text) {
        FolderTarget target = atPath(std::move(folderPath));
        target.searchText_ = std::move(text);
        return target;
    }
    // The id list is copied; none gives a blank target.
    static FolderTarget atItem(PCIDLIST_ABSOLUTE item) {
        FolderTarget target;
        if (item) target.item_ = IdList(ILClone(item));
        return target;
    }

    bool isBlank() const { return path_.empty() && !item_; }
    const std::wstring& path() const { return path_; }       // "" unless a path
    PCIDLIST_ABSOLUTE item() const { return item_.get(); }  // none unless an item
    const std::wstring& selectName() const { return selectName_; }  // "" for none
    bool isSearch() const { return !searchText_.empty(); }
    const std::wstring& searchText() const { return searchText_; }
    // A reading of the path's folder begun before the pane that shows it exists; none otherwise.
    const std::shared_ptr<FolderListing>& readAhead() const { return readAhead_; }
    void setReadAhead(std::shared_ptr<FolderListing> listing) { readAhead_ = std::move(listing); }

private:
    FolderTarget() = default;

    std::wstring path_;
    std::wstring selectName_;
    std::wstring searchText_;
    IdList item_;
    std::shared_ptr<FolderListing> readAhead_;
};

inline FolderTarget FolderTarget::showingItem(const std::wstring& itemPath) {
    FolderTarget target = atPath(getParentFolder(itemPath));
    target.selectName_ = lastFolderName(itemPath);
    return target;
}
