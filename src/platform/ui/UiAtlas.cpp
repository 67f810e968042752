/*
 * Packs small images into one growing RGBA texture by filling horizontal shelves from left to
 * right and opening new shelves downwards. Allocate reserves a region, and one of the write
 * methods then fills it with pixels. Growing keeps regions at their pixel positions, whereas Clear
 * discards them and raises the generation, after which older regions must not be used. Changes to
 * the pixels or the size raise the texture's version.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

namespace pb {

namespace {
constexpr int kInitialSize = 512;
constexpr int kGutter = 1;
constexpr int kWhiteBlock = 4;
}  // namespace

UiAtlas::UiAtlas() {
    texture_.id = kTextureId;
    Clear();
    // Clear has just counted itself; a new atlas starts at generation 0.
    generation_ = 0;
}

void UiAtlas::Clear() {
    // Zeroing the size first leaves Resize no old rows to copy, so the new texture is fully
    // transparent.
    texture_.width = 0;
    texture_.height = 0;
    texture_.rgba.clear();
    Resize(kInitialSize, kInitialSize);
    shelves_.clear();
    // The white block sits on the first shelf.
    shelves_.push_back({0, kWhiteBlock + kGutter, kWhiteBlock + kGutter});
    nextShelfY_ = kWhiteBlock + kGutter;
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x)
            std::memset(&texture_.rgba[(static_cast<std::size_t>(y) * texture_.width + x) * 4], 255, 4);
    ++generation_;
    ++texture_.version;
}

void UiAtlas::Resize(int w, int h) {
    std::vector<std::uint8_t> bigger(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    // Copied row by row because a new width changes where each row starts; the new size must not
    // be smaller than the old.
    for (int y = 0; y < texture_.height; ++y)
        std::memcpy(&bigger[static_cast<std::size_t>(y) * w * 4],
                    &texture_.rgba[static_cast<std::size_t>(y) * texture_.width * 4],
                    static_cast<std::size_t>(texture_.width) * 4);
    texture_.rgba = std::move(bigger);
    texture_.width = w;
    texture_.height = h;
    ++texture_.version;
}

bool UiAtlas::Grow() {
    if (texture_.width >= kMaxSize && texture_.height >= kMaxSize) return false;
    // Width doubles first, then height catches up: 512×512, 1024×512, 1024×1024.
    if (texture_.height < texture_.width)
        Resize(texture_.width, texture_.height * 2);
    else
        Resize(texture_.width * 2, texture_.height);
    return true;
}

UiAtlas::Region UiAtlas::Allocate(int w, int h) {
    Region r;
    if (w <= 0 || h <= 0) {
        // An empty request succeeds without reserving anything, so it is not mistaken for a full
        // atlas.
        r.ok = true;
        return r;
    }
    const int pw = w + kGutter, ph = h + kGutter;
    // Refused up front, as growing could not help; with the gutter the largest usable side is
    // 4095.
    if (pw > kMaxSize || ph > kMaxSize) return r;
    while (true) {
        // The lowest fitting shelf that wastes least height.
        Shelf* best = nullptr;
        // The height cap keeps small regions from wasting tall shelves: a height of 20 needs 21
        // and accepts shelves up to 30.
        for (Shelf& s : shelves_)
            if (s.height >= ph && s.height <= ph + ph / 3 + 2 && s.x + pw <= texture_.width)
                if (!best || s.height < best->height) best = &s;
        if (best) {
            r = {best->x, best->y, w, h, true};
            best->x += pw;
            return r;
        }
        if (nextShelfY_ + ph <= texture_.height && pw <= texture_.width) {
            shelves_.push_back({nextShelfY_, ph, pw});
            r = {0, nextShelfY_, w, h, true};
            nextShelfY_ += ph;
            return r;
        }
        // After growing, the shelves are tried again, since a wider texture gives existing ones
        // more room.
        if (!Grow()) return r;
    }
}

void UiAtlas::WriteAlpha(const Region& r, const std::uint8_t* alpha, int stride) {
    if (!r.ok) return;
    for (int y = 0; y < r.h; ++y) {
        // The row start is computed from the current width, so regions reserved before a growth
        // still write to the right place.
        std::uint8_t* row = &texture_.rgba[(static_cast<std::size_t>(r.y + y) * texture_.width + r.x) * 4];
        const std::uint8_t* src = alpha + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < r.w; ++x) {
            row[x * 4 + 0] = 255;
            row[x * 4 + 1] = 255;
            row[x * 4 + 2] = 255;
            row[x * 4 + 3] = src[x];
        }
    }
    ++texture_.version;
}

void UiAtlas::WriteRgba(const Region& r, const std::uint8_t* rgba, int stride) {
    if (!r.ok) return;
    for (int y = 0; y < r.h; ++y)
        std::memcpy(&texture_.rgba[(static_cast<std::size_t>(r.y + y) * texture_.width + r.x) * 4],
                    rgba + static_cast<std::size_t>(y) * stride * 4, static_cast<std::size_t>(r.w) * 4);
    ++texture_.version;
}

}  // namespace pb
