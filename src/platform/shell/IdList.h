#pragma once
#include "platform/win/Win.h"
#include <shlobj.h>

// Owns a shell item id list; copies are deep, as an id list handed on belongs to the receiver.
class IdList {
public:
    IdList() = default;
    explicit IdList(PIDLIST_ABSOLUTE adopted) : pidl_(adopted) {}
    IdList(const IdList& o) : pidl_(o.pidl_ ? ILClone(o.pidl_) : nullptr) {}
    IdList(IdList&& o) noexcept : pidl_(o.pidl_) { o.pidl_ = nullptr; }
    IdList& operator=(IdList o) noexcept { std::swap(pidl_, o.pidl_); return *this; }
    ~IdList() { CoTaskMemFree(pidl_); }

    PIDLIST_ABSOLUTE get() const { return pidl_; }
    explicit operator bool() const { return pidl_ != nullptr; }

private:
    PIDLIST_ABSOLUTE pidl_ = nullptr;
};

// A special folder's id list (kind: a CSIDL value); none when the system has no such folder.
inline IdList specialFolderIdList(int kind) {
    PIDLIST_ABSOLUTE raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, kind, &raw))) return {};
    return IdList(raw);
}
