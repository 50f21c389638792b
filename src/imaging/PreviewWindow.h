#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/PixelImage.h"
#include "platform/images/Picture.h"
#include "platform/win/Win.h"
#include "platform/win/WorkPool.h"

// The hover preview: one small top-most window without a border for the whole program,
// following the pointer over the items' names and never taking the focus. For a picture it
// shows the pixel size and the framed thumbnail, for a folder the number and names of its
// entries, for any other file its size and type in one line. What takes time to learn (the
// picture, the names, the item's icon) comes from the background work.
class PreviewWindow {
public:
    enum class Content { none, line, picture, folder };
    static constexpr int width = 188, height = 162, lineHeight = 24;

    // Hidden, without an owner.
    PreviewWindow();
    ~PreviewWindow();
    PreviewWindow(const PreviewWindow&) = delete;
    PreviewWindow& operator=(const PreviewWindow&) = delete;

    HWND handle() const { return hwnd_; }

    // Fills the window for the item at the path, with its size and type as the list shows
    // them: at once as one line, and a picture's thumbnail or a folder's names when the
    // background work has them, if the window is still about that item then. A picture that
    // cannot be decoded stays the line of any other file. A path that is neither file nor
    // folder changes the caption alone.
    void showFor(const std::wstring& path, const std::wstring& sizeText, const std::wstring& typeName);
    // The path the content was last built for.
    const std::wstring& item() const { return item_; }
    // The item's picture, names or icon are still to come.
    bool waiting() const { return waiting_; }

    void moveTo(POINT screen);
    void show();  // without taking the focus
    void hide();
    bool shown() const { return IsWindowVisible(hwnd_) != FALSE; }

    Content content() const { return content_; }
    const std::wstring& caption() const { return caption_; }
    const std::vector<std::wstring>& entries() const { return entries_; }  // of a folder
    const PixelImage& thumbnail() const { return thumbnail_; }             // of a picture, framed

private:
    template <class> friend LRESULT CALLBACK ownedWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paint();
    enum class Kind { other, picture, folder };
    // What the background work learns of an item.
    struct Found;
    static Found findOut(const std::wstring& path, Kind kind, const StopToken& stop);
    void onFound(const std::wstring& sizeText, Found found);
    void setContent(Content content);

    HWND hwnd_ = nullptr;
    HWND memo_ = nullptr;  // the folder's names
    std::wstring item_;
    Content content_ = Content::none;
    std::wstring caption_;
    std::vector<std::wstring> entries_;
    PixelImage thumbnail_;
    Picture thumbnailPicture_;
    int iconIndex_ = -1;  // the item's small icon, as a decoration
    bool waiting_ = false;
    // One for each item shown: letting it go drops the old item's work. Goes first: nothing
    // found arrives for a window that is gone. None before the first item, so that the window
    // may be made before the background work starts.
    std::optional<WorkOwner> work_;
};
