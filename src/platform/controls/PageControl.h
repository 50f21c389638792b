#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Win.h"
#include <commctrl.h>

#include "platform/controls/SkinColours.h"

// A tab strip with one sheet per tab. Owner-drawn, hot-tracking; the strip can stand
// at the top or the bottom, or be hidden (sheets are then switched by the program only).
// Optionally a close button on the active tab and a button that drops down a list of all
// tabs. Tabs are reordered by dragging them along the strip. A sheet has a caption, an image index, a name, an integer tag and a tab-visible
// switch; a sheet whose tab is hidden is never shown by the strip.
class PageControl {
public:
    enum class TabPosition { Top, Bottom, Hidden };
    struct Options {
        TabPosition position = TabPosition::Top;
        bool closeButton = false;    // on the active tab
        bool tabListButton = false;  // at the end of the strip: a list of all visible tabs
    };

    PageControl(HWND parent, const Options& options);
    ~PageControl();
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;

    HWND handle() const { return hwnd_; }

    // Appends a sheet (a child container window of the control) and returns its index.
    int addSheet(const std::wstring& caption, int imageIndex = -1);
    // Destroys the sheet and its content; the next visible sheet becomes active.
    void removeSheet(int index);
    int sheetCount() const { return int(sheets_.size()); }
    HWND sheet(int index) const;
    // The content window fills its sheet and is resized with it.
    void setSheetContent(int index, HWND content);
    // Index of the sheet whose container window is `sheet`, or -1.
    int indexOf(HWND sheet) const;
    int indexOfName(const std::wstring& name) const;  // -1 when no sheet has it
    // Moves a sheet to another position of the strip.
    void moveSheet(int from, int to);

    std::wstring caption(int index) const;
    void setCaption(int index, const std::wstring& caption);
    int imageIndex(int index) const;
    void setImageIndex(int index, int imageIndex);
    std::wstring name(int index) const;
    void setName(int index, const std::wstring& name);
    int tag(int index) const;
    void setTag(int index, int tag);
    bool tabVisible(int index) const;
    void setTabVisible(int index, bool visible);

    // -1 when there is no sheet.
    int activeSheet() const { return active_; }
    // Fires onSheetChanging first; a hidden-tab sheet can be made active by the program.
    void setActiveSheet(int index);

    void setImageList(HIMAGELIST images);  // not owned
    void setFont(HFONT font);              // not owned
    void setColours(const SkinColours& colours);

    // Geometry in client coordinates of the control (tests and the tab manager use it).
    RECT tabRect(int index) const;  // empty when the tab is hidden
    RECT closeButtonRect() const;   // empty without a close button or active tab
    RECT tabListButtonRect() const;
    RECT stripRect() const;
    // Index of the visible tab under the point, or -1 (free strip space or outside).
    int tabAt(POINT client) const;

    // Before a sheet becomes active (its index).
    std::function<void(int)> onSheetChanging;
    // After the active sheet changed.
    std::function<void()> onChange;
    // The close button was pressed; return true to let the active sheet be destroyed.
    std::function<bool()> onCanClose;
    // A double click on the strip (on a tab or on free space); the program reads the
    // point itself.
    std::function<void()> onDblClick;
    // A middle click on a visible tab (its index).
    std::function<void(int)> onMiddleClick;
    // The control was resized.
    std::function<void()> onResize;

private:
    struct Sheet {
        HWND window = nullptr;
        HWND content = nullptr;
        std::wstring caption, name;
        int imageIndex = -1;
        int tag = 0;
        bool tabVisible = true;
        RECT tab{};  // where the tab stands, possibly beyond the strip's ends; empty when not shown
    };
    enum class Button { None, Close, TabList };

    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK sheetProc(HWND, UINT, WPARAM, LPARAM);
    static PageControl* fromWindow(HWND control);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    RECT sheetRect() const;
    RECT tabArea() const;
    Button buttonAt(POINT client) const;
    void measure();
    void layout();
    void placeSheet(HWND sheet) const;  // over the sheet area
    void layoutTabs();
    void activate(int index, bool takeFocus);
    void closeActive();
    void showTabList();
    void mouseMove(POINT client);
    void dragTo(POINT client);
    void paint();
    void drawTab(HDC dc, int index) const;
    void drawCloseButton(HDC dc) const;
    void drawTabListButton(HDC dc) const;
    void invalidateStrip();

    HWND hwnd_ = nullptr;
    Options options_;
    std::vector<Sheet> sheets_;
    int active_ = -1;
    int hot_ = -1;
    Button hotButton_ = Button::None;
    bool closePressed_ = false;
    int dragged_ = -1;  // the tab held down with the left button
    POINT dragFrom_{};
    bool dragging_ = false;  // moved beyond the drag distance
    bool trackingLeave_ = false;
    int firstShown_ = 0;  // counted among the visible tabs
    int stripHeight_ = 0;
    HIMAGELIST images_ = nullptr;
    HFONT font_ = nullptr;
    SkinColours colours_ = SkinColours::plain();
};
