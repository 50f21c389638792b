#pragma once
#include <memory>
#include <string>

#include "platform/shell/FolderListing.h"
#include "platform/shell/IdList.h"

// What a tab or a pane is asked to open: nothing in particular (a blank tab, which shows the
// Desktop), a folder by its path, or a shell item by its id list.
class FolderTarget {
public:
    static FolderTarget blank() { return FolderTarget(); }
    // An empty path gives a blank target.
    static FolderTarget atPath(std::wstring path) {
        FolderTarget target;
        target.path_ = std::move(path);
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
    // A reading of the path's folder begun before the pane that shows it exists; none otherwise.
    const std::shared_ptr<FolderListing>& readAhead() const { return readAhead_; }
    void setReadAhead(std::shared_ptr<FolderListing> listing) { readAhead_ = std::move(listing); }

private:
    FolderTarget() = default;

    std::wstring path_;
    IdList item_;
    std::shared_ptr<FolderListing> readAhead_;
};
