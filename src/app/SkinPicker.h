#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/PicturePanel.h"

// The skin picker: a thumbnail with its caption for every picture in skinlogo\, three to a
// row, and a mark on the skin in use. A click on a thumbnail or caption picks its skin.
class SkinPicker {
public:
    struct SkinChoice {
        std::wstring fileName;  // of the thumbnail in skinlogo\: display name-skin name.png
        PicturePanel::Item* thumbnail;
        PicturePanel::Item* caption;
    };

    // The panel stands on `parent` until the skin menu shows it. apply puts a skin on the whole
    // window; showPicked shows the picked skin's display name where the user looks.
    SkinPicker(HWND parent, std::function<void(const std::wstring& skinName)> apply,
               std::function<void(const std::wstring& displayName)> showPicked);

    // Applies the saved skin, then lays out the thumbnails with the mark on the saved one.
    void load();
    void pick(PicturePanel::Item& thumbnailOrCaption);

    HWND handle() const { return panel_->handle(); }
    void setFont(HFONT font) { panel_->setFont(font); }
    void setColours(const SkinColours& colours) { panel_->setColours(colours); }

    const PicturePanel& panel() const { return *panel_; }
    const std::vector<SkinChoice>& choices() const { return choices_; }
    const PicturePanel::Item& pickedMark() const { return *pickedMark_; }

private:
    void markPicked(const PicturePanel::Item& thumbnail);

    std::unique_ptr<PicturePanel> panel_;
    std::function<void(const std::wstring&)> apply_, showPicked_;
    PicturePanel::Item* pickedMark_ = nullptr;
    std::vector<SkinChoice> choices_;
};
