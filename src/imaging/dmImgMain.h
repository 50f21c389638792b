#pragma once
#include "platform/Win.h"
#include <commctrl.h>

// The program's fixed picture lists. Indices of the small list are shared by the whole
// program: 5 and 123 history entries (other / current), 90 and 91 hide / show the status
// panel, 117 and 118 the active and the other tabs; 100, 120 and 121 are scratch slots
// that the folder panes overwrite with folder icons.
class TdmImg_Main {
public:
    static constexpr int smallImageCount = 127;
    enum SmallImage {
        historyEntry = 5,
        hideStatusPanel = 90,
        showStatusPanel = 91,
        pathRootSlot = 100,
        activeTab = 117,
        otherTab = 118,
        firstSegmentSlot = 120,
        subFolderSlot = 121,
        currentHistoryEntry = 123,
    };

    TdmImg_Main();
    ~TdmImg_Main();
    TdmImg_Main(const TdmImg_Main&) = delete;
    TdmImg_Main& operator=(const TdmImg_Main&) = delete;

    HIMAGELIST cxSmallImage = nullptr;  // 16 x 16

    // Copies an image of another list (a system icon) into a slot of the small list.
    void copyIntoSlot(int slot, HIMAGELIST from, int index);
};

extern TdmImg_Main* dmImg_Main;
