#pragma once
#include <string>
#include <vector>

#include "core/PixelImage.h"
#include "platform/Picture.h"
#include "platform/Win.h"

// The hover preview: one small top-most window without a border for the whole program,
// following the pointer over the items' names and never taking the focus. For a picture it
// shows the pixel size and the framed thumbnail, for a folder the number and names of its
// entries, for any other file its size and type in one line.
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
    // them. A picture that cannot be decoded shows as any other file. A path that is neither
    // file nor folder changes the caption alone.
    void showFor(const std::wstring& path, const std::wstring& sizeText, const std::wstring& typeName);
    // The path the content was last built for.
    const std::wstring& item() const { return item_; }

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
    // False when the picture cannot be decoded.
    bool showPicture(const std::wstring& path, const std::wstring& sizeText);
    void showFolder(const std::wstring& path);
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
};
