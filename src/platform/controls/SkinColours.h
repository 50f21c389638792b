#pragma once
#include "platform/win/Win.h"

// The colours a skin gives the window and its controls. The plain look (no skin) takes
// them from the system colours.
struct SkinColours {
    COLORREF content;    // window and panel background
    COLORREF face;       // bars, buttons, splitter dots
    COLORREF content2;   // second content colour: hot-spot highlights, active tab
    COLORREF text;       // text on content and face
    COLORREF highlight;  // selection and hot items
    COLORREF border;     // lines between areas

    static SkinColours plain() {
        return {GetSysColor(COLOR_WINDOW),    GetSysColor(COLOR_BTNFACE),   GetSysColor(COLOR_WINDOW),
                GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)};
    }
};
