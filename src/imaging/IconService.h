#pragma once
// TEMPORARY STUB until the icon service branch lands
#include <string>
#include "platform/Win.h"
#include <commctrl.h>
class IconService {
public:
    HIMAGELIST extraLargeList() const;
    HIMAGELIST wideList() const;
    void prepareJumboIcon(int) {}
    void ensureFileTypeIcon(const std::wstring&, int) {}
};
IconService& iconService();
