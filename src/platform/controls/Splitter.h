#pragma once
#include <functional>

#include "platform/controls/SkinColours.h"

// Two panes parted by a draggable bar: side by side (Horizontal: pane 0 left, pane 1
// right) or one above the other (Vertical: pane 0 top, pane 1 bottom). The bar carries a
// hot spot in its middle; a click on it collapses one pane (pane 1 unless told otherwise) and
// a second click restores it. The position is the size of pane 0 in pixels, or, with
// usePercent, in percent of the splitter's width (or height), which then keeps that share when
// the splitter is resized.
class Splitter {
public:
    enum class Orientation { Horizontal, Vertical };

    Splitter(HWND parent, Orientation orientation, int barWidth = 7);
    ~Splitter();
    Splitter(const Splitter&) = delete;
    Splitter& operator=(const Splitter&) = delete;

    HWND handle() const { return hwnd_; }
    // The two container windows; put the content into them with setPaneContent.
    HWND pane(int index) const;
    // The content window fills its pane and is resized with it.
    void setPaneContent(int index, HWND content);

    void setUsePercent(bool usePercent);
    bool usePercent() const { return usePercent_; }
    int position() const;          // size of pane 0 in pixels
    void setPosition(int pixels);  // kept within the splitter
    // Pane 1 keeps at least this many pixels where the splitter has room for them: a position
    // that would leave it less is taken as the largest that leaves that much.
    void setSecondPaneMinimum(int pixels);
    int percent() const;           // size of pane 0 in percent
    void setPercent(int percent);
    bool collapsed() const { return collapsed_; }
    void setCollapsingPane(int index);  // the pane the hot spot collapses
    // Pane 0 keeps at least this size whatever the position asks, while the splitter has room
    // for it: in a narrow splitter pane 1 gives way first.
    void setFirstPaneMinimum(int pixels);

    void setHotSpotVisible(bool visible);
    struct Colours {
        COLORREF bar, hotSpot, hotSpotDot, hotSpotFrame, hotSpotHighlight;
    };
    void setColours(const Colours& colours);
    const Colours& colours() const { return colours_; }

    // The bar and the hot spot in client coordinates of the splitter (tests aim at them).
    RECT barRect() const;
    RECT hotSpotRect() const;

    // After every change of position: a drag, a hot-spot click, setPosition or setPercent.
    std::function<void()> onChange;

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void layout();

    HWND hwnd_ = nullptr;
    HWND panes_[2] = {};
    HWND contents_[2] = {};
    Orientation orientation_;
    int barWidth_;
    bool usePercent_ = false;
    int position_ = 0;
    int percent_ = 50;
    int firstPaneMinimum_ = 0;
    bool collapsed_ = false;
    int collapsingPane_ = 1;
    int secondPaneMinimum_ = 0;
    bool hotSpotVisible_ = true;
    Colours colours_;
};
