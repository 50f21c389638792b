#pragma once
#include <string>

#include "platform/IdList.h"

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

private:
    FolderTarget() = default;

    std::wstring path_;
    IdList item_;
};
