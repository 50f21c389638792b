/*
 * Shows the skins as a grid of thumbnails and puts the chosen one into use. load applies the saved
 * skin and then builds a thumbnail and a caption for each readable picture; pick handles the
 * clicks on them, stores the choice, applies it and moves the mark. Thumbnail, caption and mark
 * carry a tag, the index into choices_, which links a clicked item to its skin. The panel owns the
 * items, and this class keeps plain pointers to them.
 */
#include "app/SkinPicker.h"

#include <algorithm>
#include <cmath>

#include "core/AppError.h"
#include "core/AsciiCase.h"
#include "core/Paths.h"
#include "core/SkinPackage.h"
#include "files/FileUtil.h"
#include "platform/win/ErrorReport.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace {
constexpr int thumbnailWidth = 114, thumbnailHeight = 58, thumbnailGap = 12, pickerMargin = 8;
constexpr int markSize = 22;

// The mark on the chosen skin's thumbnail: a green disc with a white tick, drawn smooth.
Picture pickedMarkPicture() {
    constexpr int n = markSize, samples = 4;
    std::vector<unsigned> pixels(n * n);
    auto distanceToSegment = [](double px, double py, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay;
        // Position of the nearest point along the segment, held between its ends 0 and 1, which
        // gives the tick round ends.
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int disc = 0, tick = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    // Each pixel is tested at 4 x 4 points, at offsets 0.125, 0.375, 0.625 and
                    // 0.875, so edges get up to 16 steps of coverage.
                    const double px = x + (sx + 0.5) / samples, py = y + (sy + 0.5) / samples;
                    if (std::hypot(px - n / 2.0, py - n / 2.0) <= n / 2.0 - 0.5) ++disc;
                    if (std::min(distanceToSegment(px, py, 6, 11.5, 9.5, 15), distanceToSegment(px, py, 9.5, 15, 16, 7.5)) <=
                        1.4)
                        ++tick;
                }
            // The tick is capped by the disc, so no colour exceeds its alpha, as premultiplied
            // pixels require. With 16 disc and 8 tick samples, a is 1 and white 0.5, and the red
            // channel becomes 40 * 0.5 + 127.5, rounded to 148.
            const double a = disc / double(samples * samples), white = std::min(tick, disc) / double(samples * samples);
            // Premultiplied: green (40, 160, 80) under the white tick.
            const auto channel = [&](double value) { return unsigned(std::lround(value * (a - white) + 255 * white)); };
            pixels[size_t(y * n + x)] = (unsigned(std::lround(a * 255)) << 24) | (channel(40) << 16) |
                                        (channel(160) << 8) | channel(80);
        }
    return pictureFromPixels(n, n, pixels.data());
}
}  // namespace

SkinPicker::SkinPicker(HWND parent, std::function<void(const std::wstring&)> apply,
                       std::function<void(const std::wstring&)> showPicked)
    : panel_(std::make_unique<PicturePanel>(parent)), apply_(std::move(apply)), showPicked_(std::move(showPicked)) {
    pickedMark_ = &panel_->addPicture(pickedMarkPicture(), {0, 0, markSize, markSize});
    pickedMark_->visible = false;
    pickedMark_->handCursor = true;
}

void SkinPicker::load() {
    const std::wstring savedSkin = settings().skinName();
    // Applied before the folder is read, so the skin does not depend on its thumbnail being there.
    if (!savedSkin.empty()) apply_(savedSkin);
    MoveWindow(panel_->handle(), 0, 0, 3 * thumbnailWidth + 2 * thumbnailGap + 2 * pickerMargin,
               6 * thumbnailHeight + 5 * thumbnailGap + 2 * pickerMargin, FALSE);
    int n = 0;
    for (const std::wstring& file :
         fileutil::folderEntries(settings().programFolder() + L"skinlogo\\", fileutil::EntryNames::FullPaths)) {
        const std::wstring fileName = lastFolderName(file);
        if (fileName == L"." || fileName == L"..") continue;
        Picture picture;
        try {
            picture = loadPicture(file);
        } catch (const AppError&) {
            continue;  // one unreadable thumbnail must not empty the picker
        }
        const SkinLogoName names = parseSkinLogoName(fileName);
        // The fifth picture, n = 4, lands in column 1 of row 1: left 126 + 8 = 134, top 70 + 8 =
        // 78.
        const int left = (n % 3) * (thumbnailWidth + thumbnailGap) + pickerMargin;
        const int top = (n / 3) * (thumbnailHeight + thumbnailGap) + pickerMargin;
        auto onClick = [this](PicturePanel::Item& sender) { runGuarded([&] { pick(sender); }); };
        PicturePanel::Item& thumbnail =
            panel_->addPicture(std::move(picture), {left, top, left + thumbnailWidth, top + thumbnailHeight});
        thumbnail.name = names.skinName;
        thumbnail.tag = n;
        thumbnail.handCursor = true;
        thumbnail.hotBorder = true;
        thumbnail.onClick = onClick;
        PicturePanel::Item& caption = panel_->addLabel(names.displayName, {left + 11, top + thumbnailHeight - 26});
        caption.tag = n;
        caption.handCursor = true;
        caption.onClick = onClick;
        choices_.push_back({fileName, &thumbnail, &caption});
        if (equalsIgnoreCaseAscii(savedSkin, names.skinName)) {
            markPicked(thumbnail);
            // The mark covers part of the thumbnail, so it needs the same handler, or a click on
            // it would be lost.
            pickedMark_->onClick = onClick;
            showPicked_(names.displayName);
        }
        // Counted only for pictures that loaded, which leaves no gaps in the grid and keeps the
        // tag equal to the index into choices_.
        ++n;
    }
}

void SkinPicker::markPicked(const PicturePanel::Item& thumbnail) {
    // 80 + 22 = 102 of the 114 pixels, so the mark keeps 12 pixels from the right edge.
    const int left = thumbnail.bounds.left + 80, top = thumbnail.bounds.top + 10;
    pickedMark_->bounds = {left, top, left + markSize, top + markSize};
    pickedMark_->tag = thumbnail.tag;
    pickedMark_->visible = true;
    panel_->bringToFront(*pickedMark_);
}

void SkinPicker::pick(PicturePanel::Item& sender) {
    const SkinChoice& choice = choices_[size_t(sender.tag)];
    const SkinLogoName names = parseSkinLogoName(choice.fileName);
    // Stored before it is applied: if applying throws, the new name is already in the settings
    // while the mark stays where it was.
    settings().setSkinName(names.skinName);
    apply_(names.skinName);
    markPicked(*choice.thumbnail);
    pickedMark_->onClick = sender.onClick;
    showPicked_(names.displayName);
}
