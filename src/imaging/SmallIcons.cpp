/*
 * Draws 16 x 16 glyphs with GDI and keeps them in one image list, where a slot's number is the
 * position at which its image was added. The constructor therefore runs through all slots in
 * order, drawing each on the same bitmap and adding it with magenta as the mask colour. Slots for
 * which drawGlyph has no case still get an image, a fully transparent one, so that copyIntoSlot
 * can later replace it with an icon from another list.
 */
#include "imaging/SmallIcons.h"

#include <initializer_list>

#include "platform/win/Handles.h"

namespace {
constexpr int side = 16;
// Pixels of exactly this colour vanish when the list masks the image, so no glyph may use it.
constexpr COLORREF transparent = RGB(255, 0, 255);

// Simple glyphs drawn once at start; the rest of the slots stay empty until used.
void drawGlyph(HDC dc, int index) {
    RECT all{0, 0, side, side};
    GdiObject<HBRUSH> clear(CreateSolidBrush(transparent));
    // The bitmap is shared by all slots; without this fill the previous glyph would show around
    // the new one.
    FillRect(dc, &all, clear.get());
    // Fills a shape and outlines it in half the colour: (250, 200, 70) gets an outline of (125,
    // 100, 35).
    auto fill = [&](COLORREF colour, auto&& shape) {
        GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(GetRValue(colour) / 2, GetGValue(colour) / 2, GetBValue(colour) / 2)));
        const HGDIOBJ oldBrush = SelectObject(dc, brush.get());
        const HGDIOBJ oldPen = SelectObject(dc, pen.get());
        shape();
        // GDI does not delete an object still selected into a context, so the old ones go back
        // before brush and pen are destroyed at the end of the scope.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    };
    auto folder = [&](COLORREF colour) {
        fill(colour, [&] {
            const POINT outline[] = {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}};
            Polygon(dc, outline, 6);
        });
    };
    // The file-operation links: in colour while they can be used, grey otherwise.
    const bool on = index % 2 == 0;
    // An even index keeps the colour, an odd one turns it grey, so each Off slot must have an odd
    // number and its coloured twin an even one. The grey lies between 150 and 213: the red (210,
    // 50, 40) gives 150 + 300 / 12 = 175, the page's (250, 250, 250) gives 212, so the parts stay
    // distinct.
    auto tone = [on](COLORREF c) {
        if (on) return c;
        const int grey = 150 + (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 12;
        return RGB(grey, grey, grey);
    };
    auto page = [&](int left, int top, int right, int bottom) {
        fill(tone(RGB(250, 250, 250)), [&] { Rectangle(dc, left, top, right, bottom); });
    };
    // Applies tone itself, so callers pass the plain colour; fill does not, and its callers wrap
    // the colour in tone where a slot has a grey twin.
    auto stroke = [&](COLORREF colour, int width, std::initializer_list<POINT> points) {
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, width, tone(colour)));
        const HGDIOBJ old = SelectObject(dc, pen.get());
        Polyline(dc, points.begin(), int(points.size()));
        SelectObject(dc, old);
    };
    // The search buttons: a magnifier, and the web services' initials in their colours.
    auto magnifier = [&] {
        // The handle comes first, so that the rim and glass drawn afterwards cover its upper end.
        GdiObject<HPEN> handle(CreatePen(PS_SOLID, 3, RGB(70, 70, 80)));
        HGDIOBJ old = SelectObject(dc, handle.get());
        MoveToEx(dc, 10, 10, nullptr);
        LineTo(dc, 14, 14);
        SelectObject(dc, old);
        GdiObject<HPEN> rim(CreatePen(PS_SOLID, 2, RGB(50, 90, 170)));
        GdiObject<HBRUSH> glass(CreateSolidBrush(RGB(215, 235, 250)));
        old = SelectObject(dc, rim.get());
        const HGDIOBJ oldBrush = SelectObject(dc, glass.get());
        Ellipse(dc, 1, 1, 12, 12);
        SelectObject(dc, oldBrush);
        SelectObject(dc, old);
    };
    auto initial = [&](const wchar_t* letter, COLORREF colour) {
        // The negative height asks for 15 pixels of character height without the internal leading.
        // Smoothing is off because edge pixels blended with magenta would miss the mask colour and
        // leave a pink fringe.
        GdiObject<HFONT> font(CreateFontW(-15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"));
        const HGDIOBJ old = SelectObject(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        DrawTextW(dc, letter, 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
    };
    switch (index) {
    case SmallIcons::searchHere:
        magnifier();
        break;
    case SmallIcons::baiduSearch:
        initial(L"B", RGB(36, 64, 204));
        break;
    case SmallIcons::googleSearch:
        initial(L"G", RGB(214, 45, 32));
        break;
    case SmallIcons::deleteLink:
    case SmallIcons::deleteLinkOff:
        stroke(RGB(210, 50, 40), 3, {{3, 3}, {13, 13}});
        stroke(RGB(210, 50, 40), 3, {{13, 3}, {3, 13}});
        break;
    case SmallIcons::copyLink:
    case SmallIcons::copyLinkOff:
        // Later shapes cover earlier ones, so the page in front is drawn second. The cut and paste
        // glyphs depend on their order in the same way: rings over blades, then clip and page over
        // the board.
        page(1, 1, 10, 12);
        page(6, 4, 15, 15);
        break;
    case SmallIcons::cutLink:
    case SmallIcons::cutLinkOff:
        stroke(RGB(60, 60, 70), 2, {{5, 10}, {11, 1}});
        stroke(RGB(60, 60, 70), 2, {{11, 10}, {5, 1}});
        fill(tone(RGB(200, 60, 50)), [&] { Ellipse(dc, 1, 9, 7, 15); });
        fill(tone(RGB(200, 60, 50)), [&] { Ellipse(dc, 9, 9, 15, 15); });
        break;
    case SmallIcons::pasteLink:
    case SmallIcons::pasteLinkOff:
        fill(tone(RGB(190, 140, 70)), [&] { Rectangle(dc, 1, 2, 12, 15); });
        fill(tone(RGB(150, 150, 160)), [&] { Rectangle(dc, 4, 1, 9, 4); });
        page(6, 6, 15, 15);
        break;
    case SmallIcons::propertiesLink:
    case SmallIcons::propertiesLinkOff:
        page(2, 1, 14, 15);
        // Three text lines, three pixels apart, inside the page.
        for (int y : {4, 7, 10}) stroke(RGB(50, 100, 190), 1, {{4, y}, {12, y}});
        break;
    case SmallIcons::historyEntry:
        fill(RGB(150, 150, 150), [&] { Ellipse(dc, 5, 5, 11, 11); });
        break;
    case SmallIcons::currentHistoryEntry:
        fill(RGB(40, 170, 60), [&] { Ellipse(dc, 4, 4, 12, 12); });
        break;
    case SmallIcons::sortAscending:
        // The y axis runs downwards, so the tip at y = 5 above a base at y = 10 points up.
        fill(RGB(90, 90, 90), [&] {
            const POINT up[] = {{4, 10}, {12, 10}, {8, 5}};
            Polygon(dc, up, 3);
        });
        break;
    case SmallIcons::sortDescending:
        fill(RGB(90, 90, 90), [&] {
            const POINT down[] = {{4, 6}, {12, 6}, {8, 11}};
            Polygon(dc, down, 3);
        });
        break;
    case SmallIcons::hideStatusPanel:
        fill(RGB(70, 110, 190), [&] {
            const POINT down[] = {{3, 5}, {13, 5}, {8, 11}};
            Polygon(dc, down, 3);
        });
        break;
    case SmallIcons::showStatusPanel:
        fill(RGB(70, 110, 190), [&] {
            const POINT up[] = {{3, 11}, {13, 11}, {8, 5}};
            Polygon(dc, up, 3);
        });
        break;
    case SmallIcons::activeTab:
        folder(RGB(250, 200, 70));
        break;
    case SmallIcons::otherTab:
        folder(RGB(200, 200, 200));
        break;
    }
}
}  // namespace

SmallIcons::SmallIcons() {
    // ILC_MASK gives the list the mask that ImageList_AddMasked fills from the magenta pixels.
    list_ = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, slotCount, 8);
    HDC screen = GetDC(nullptr);
    // Made from the screen's context, because a bitmap compatible with a fresh memory context
    // would be monochrome.
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, side, side));
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < slotCount; ++i) {
        const HGDIOBJ old = SelectObject(dc, bitmap.get());
        drawGlyph(dc, i);
        // The bitmap has to leave the context before the list reads it: ImageList_AddMasked needs
        // one that is not selected anywhere.
        SelectObject(dc, old);
        ImageList_AddMasked(list_, bitmap.get(), transparent);
    }
    DeleteDC(dc);
}

SmallIcons::~SmallIcons() {
    if (list_) ImageList_Destroy(list_);
}

// Replaces what the slot shows with a copy of another list's icon. ImageList_GetIcon makes a new
// icon that the caller must destroy, and the list keeps its own copy, so destroying it here leaves
// the slot intact. If no icon comes back, the slot keeps its image.
void SmallIcons::copyIntoSlot(Slot slot, HIMAGELIST from, int index) {
    if (HICON icon = ImageList_GetIcon(from, index, ILD_NORMAL)) {
        ImageList_ReplaceIcon(list_, slot, icon);
        DestroyIcon(icon);
    }
}
