#pragma once
#include "platform/win/Win.h"
#include <commctrl.h>

// The program's shared list of 16 x 16 pictures with fixed slots: 5 and 123 history entries
// (other / current), 20 and 21 the marks of ascending and descending order, 70 to 79 the
// status panel's file-operation links (each active, then greyed), 60 to 62 the search box's
// buttons (files here, Baidu, Google), 90 and 91 hide / show the
// status panel, 117 and 118 the active and the other tabs; 100, 120 and 121 are scratch slots that the folder panes overwrite with folder
// icons.
class SmallIcons {
public:
    static constexpr int slotCount = 127;
    enum Slot {
        historyEntry = 5,
        sortAscending = 20,
        sortDescending = 21,
        searchHere = 60,
        baiduSearch = 61,
        googleSearch = 62,
        deleteLink = 70,
        deleteLinkOff = 71,
        copyLink = 72,
        copyLinkOff = 73,
        cutLink = 74,
        cutLinkOff = 75,
        pasteLink = 76,
        pasteLinkOff = 77,
        propertiesLink = 78,
        propertiesLinkOff = 79,
        hideStatusPanel = 90,
        showStatusPanel = 91,
        pathRootSlot = 100,
        activeTab = 117,
        otherTab = 118,
        firstSegmentSlot = 120,
        subFolderSlot = 121,
        currentHistoryEntry = 123,
    };

    SmallIcons();
    ~SmallIcons();
    SmallIcons(const SmallIcons&) = delete;
    SmallIcons& operator=(const SmallIcons&) = delete;

    HIMAGELIST list() const { return list_; }
    // Copies an image of another list (a system icon) into a slot.
    void copyIntoSlot(Slot slot, HIMAGELIST from, int index);

private:
    HIMAGELIST list_ = nullptr;
};
