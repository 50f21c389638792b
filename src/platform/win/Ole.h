#pragma once
#include "platform/win/Win.h"
#include <ole2.h>

// OLE for the user-interface thread (shell objects, drag and drop, clipboard) for the
// lifetime of this object.
class OleApartment {
public:
    OleApartment() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleApartment() { if (ok_) OleUninitialize(); }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

private:
    bool ok_;
};
