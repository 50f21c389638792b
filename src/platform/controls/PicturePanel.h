#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/images/Picture.h"
#include "platform/controls/SkinColours.h"

// A panel of pictures and transparent captions laid out by the program, each with a name,
// a tag and a click handler, drawn in z-order (later items over earlier ones). It stands
// in for a panel of image and label controls, without the flicker and the transparency
// trouble of one window per picture. Captions take the skin's text colour, or black or white
// where that would not read on what lies beneath them.
class PicturePanel {
public:
    struct Item {
        bool isLabel = false;
        std::wstring name;
        std::wstring text;  // labels
        Picture picture;    // pictures
        RECT bounds{};
        int tag = 0;
        bool visible = true;
        bool handCursor = false;
        bool hotBorder = false;  // pictures: a thick frame while the mouse is over it
        std::function<void(Item& sender)> onClick;
    };

    explicit PicturePanel(HWND parent);
    ~PicturePanel();
    PicturePanel(const PicturePanel&) = delete;
    PicturePanel& operator=(const PicturePanel&) = delete;

    HWND handle() const { return hwnd_; }

    Item& addPicture(Picture picture, const RECT& bounds);
    Item& addLabel(const std::wstring& text, POINT topLeft);  // sized to its text
    void remove(const Item& item);
    void bringToFront(Item& item);
    // The item drawn topmost at the point, or none.
    Item* itemAt(POINT client);
    const std::vector<Item*>& zOrder() const { return zOrder_; }
    // After items were moved or changed through their fields.
    void refresh();

    void setFont(HFONT font);  // not owned
    void setColours(const SkinColours& colours);

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc);
    void sizeLabel(Item& item);

    HWND hwnd_ = nullptr;
    std::vector<std::unique_ptr<Item>> items_;
    std::vector<Item*> zOrder_;
    Item* hot_ = nullptr;
    HFONT font_ = nullptr;
    SkinColours colours_ = SkinColours::plain();
};
