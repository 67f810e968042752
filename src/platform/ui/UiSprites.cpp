/*
 * Turns a sprite name and a drawn size into a region of the shared atlas, filling that region when
 * the pair is first asked for. Get answers plain squares at once, then looks in frames_, and
 * otherwise sends picture names to PackPicture and the rest to Rasterize. Shapes are distance
 * functions turned into pixel coverage, icons are font glyphs found through a JSON table, and
 * pictures are PNG files shrunk before packing. When the atlas has no room, full_ is set and the
 * frame is not cached, so the atlas and then this set must be cleared before a retry can succeed.
 * The icon table and decoded pictures survive Clear and are dropped when the asset root changes.
 */
#include "platform/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/math/Vector2.h"
#include "platform/render/PngFile.h"
#include "platform/ui/FontLibrary.h"

namespace pb {

namespace {

/// Signed distance (pixels, negative inside) of a shape at a pixel centre, +y down, size n.
using Shape = std::function<float(Vector2 p, float n)>;

// Signed distance to a box with rounded corners. `half` includes the corners: the box is shrunk by
// `radius`, measured, and grown again by the final subtraction. With half 10 and radius 4, a point
// 12 right of the centre gives qx = 6, qy = -6, so 6 + 0 - 4 = 2 pixels outside.
float Box(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    const float qx = std::fabs(p.x - centre.x) - half.x + radius;
    const float qy = std::fabs(p.y - centre.y) - half.y + radius;
    const float outside =
        std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    // Inside the shrunken box `outside` is 0 and the larger, still negative q gives the depth to
    // the nearest side.
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Signed distance to a closed polygon of either winding. It needs at least one vertex, since v[0]
// is read first, and neighbouring vertices must differ, because the squared edge length is a
// divisor.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i];
        const Vector2 w = p - v[i];
        // The nearest point of the edge, as a fraction of its length. Without the clamp, distances
        // would be measured to the endless line through the edge.
        const float t = std::clamp(Vector2::Dot(w, e) / Vector2::Dot(e, e), 0.0f, 1.0f);
        const Vector2 b = w - e * t;
        d = std::min(d, Vector2::Dot(b, b));
        // An edge counts as crossed when it spans the row of p and lies on one particular side of
        // it. Each crossing flips the sign, so an odd number of crossings leaves s negative,
        // meaning inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    // The loop compares squared distances, so one square root at the end is enough.
    return s * std::sqrt(d);
}

std::vector<Vector2> Scaled(std::initializer_list<Vector2> unit, float n) {
    std::vector<Vector2> out;
    for (Vector2 v : unit)
        out.push_back(v * n);
    return out;
}

// The table is built on the first call and then shared. "glow" and the solid names are not in it,
// so callers have to handle those separately.
const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"circle",
         [](Vector2 p, float n) {
             // The radius stops one pixel short of the edge, 31 at size 64, so the soft rim is not
             // cut off by the region's border.
             return Vector2::Distance(p, {n / 2, n / 2}) - (n / 2 - 1);
         }},
        {"ring",
         [](Vector2 p, float n) {
             // A ring is the distance to its middle circle less half the thickness. At size 32 the
             // outer radius is 15 and the thickness 3.84, so the band runs from 11.16 to 15.
             const float outer = n / 2 - 1, thickness = std::max(1.5f, n * 0.12f);
             return std::fabs(Vector2::Distance(p, {n / 2, n / 2}) - (outer - thickness / 2)) - thickness / 2;
         }},
        {"scope",
         [](Vector2 p, float n) {
             // Filled outside the inscribed circle: the dark surround of a scope's round view.
             return (n / 2 - 1) - Vector2::Distance(p, {n / 2, n / 2});
         }},
        {"reticle",
         [](Vector2 p, float n) {
             // A scope's duplex reticle: thin hairs near the centre, thick posts towards the rim, a dot.
             const float c = n / 2, r = n / 2 - 1, thin = std::max(0.75f, n * 0.006f), post = n * 0.022f;
             // thinLen and postLen are half lengths, as Box expects. A hair centred at gap +
             // thinLen therefore runs from gap to inner, and a post from inner to r, so the two
             // meet without a hole.
             const float gap = n * 0.035f, inner = r * 0.6f, thinLen = (inner - gap) / 2,
                         postLen = (r - inner) / 2;
             float d = Vector2::Distance(p, {c, c}) - n * 0.012f;
             for (float side : {-1.0f, 1.0f}) {
                 d = std::min(d, Box(p, {c + side * (gap + thinLen), c}, {thinLen, thin}, 0));
                 d = std::min(d, Box(p, {c, c + side * (gap + thinLen)}, {thin, thinLen}, 0));
                 d = std::min(d, Box(p, {c + side * (inner + postLen), c}, {postLen, post}, 0));
                 d = std::min(d, Box(p, {c, c + side * (inner + postLen)}, {post, postLen}, 0));
             }
             return d;
         }},
        {"rounded",
         [](Vector2 p, float n) {
             // At size 64 the corner radius is 21.76, which keeps the curve within the 24 pixel
             // slice border, so stretching the middle does not distort it.
             return Box(p, {n / 2, n / 2}, {n / 2 - 0.5f, n / 2 - 0.5f}, n * 0.34f);
         }},
        {"triangle",
         [](Vector2 p, float n) {
             return Polygon(p, Scaled({{0.5f, 0.08f}, {0.95f, 0.92f}, {0.05f, 0.92f}}, n));
         }},
        {"arrow",
         [](Vector2 p, float n) {
             const float head = Polygon(p, Scaled({{0.48f, 0.1f}, {0.96f, 0.5f}, {0.48f, 0.9f}}, n));
             // The shaft spans 0.06 to 0.54 of the width and the head starts at 0.48, so they
             // overlap and the union shows no seam.
             const float shaft = Box(p, {n * 0.3f, n * 0.5f}, {n * 0.24f, n * 0.12f}, 0);
             return std::min(head, shaft);
         }},
        {"crosshair",
         [](Vector2 p, float n) {
             // Each arm runs from gap to one pixel short of the edge; len is half its length and
             // mid its centre. At size 64 that is 8.96 to 31, with len 11.02 and mid 19.98.
             const float t = std::max(1.0f, n * 0.045f), gap = n * 0.14f, len = (n / 2 - 1 - gap) / 2;
             const float mid = gap + len, c = n / 2;
             float d = Box(p, {c - mid, c}, {len, t}, 0);
             d = std::min(d, Box(p, {c + mid, c}, {len, t}, 0));
             d = std::min(d, Box(p, {c, c - mid}, {t, len}, 0));
             d = std::min(d, Box(p, {c, c + mid}, {t, len}, 0));
             return std::min(d, Vector2::Distance(p, {c, c}) - t);
         }},
    };
    return shapes;
}

bool IsSolid(const std::string& name) {
    return name.empty() || name == "square" || name == "white";
}

// Rounds up to a stored size: 32 stays 32, 33 becomes 64, and anything above 128 gets 256, even
// when drawn larger.
int Bucket(float pixels) {
    for (int size : {32, 64, 128})
        if (pixels <= static_cast<float>(size)) return size;
    return 256;
}

}  // namespace

// Called before each icon lookup, but it reads the file again only when the asset root has
// changed.
void UiSprites::LoadIcons() {
    const std::filesystem::path& root = AssetPaths::Root();
    if (iconsLoaded_ && iconsRoot_ == root) return;
    // Set before reading, so a missing or broken file is reported once per root and not at each
    // lookup.
    iconsLoaded_ = true;
    iconsRoot_ = root;
    icons_.clear();
    const std::filesystem::path file = root / "ui" / "icons.json";
    std::ifstream in(file);
    if (!in) {
        Log::Warning("ui: " + file.string() + " not found; no icons by name");
        return;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which fails the object
    // test below.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Error("ui: " + file.string() + " is not a JSON object of icon names; no icons by name");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        unsigned long cp = 0;
        bool ok = false;
        if (it->is_string()) {
            std::string text = it->get<std::string>();
            // Both accepted prefixes are two characters long, so "U+f155" and "0xf155" both become
            // "f155".
            if (text.rfind("U+", 0) == 0 || text.rfind("0x", 0) == 0) text = text.substr(2);
            char* end = nullptr;
            cp = std::strtoul(text.c_str(), &end, 16);
            // The parse must consume the whole text, which rejects "f15g". Empty text needs its
            // own test because its end pointer also rests on the terminator.
            ok = !text.empty() && end && *end == 0;
        } else if (it->is_number_unsigned()) {
            cp = it->get<unsigned long>();
            ok = true;
        }
        // 0 is refused because IconCodepoint returns it for unknown names, and 0x10FFFF is the
        // last Unicode codepoint. A bad entry is skipped and the others still load.
        if (!ok || cp == 0 || cp > 0x10FFFF) {
            Log::Error("ui: " + file.string() + ": icon \"" + it.key() +
                       "\" needs a hex codepoint like \"f155\"");
            continue;
        }
        icons_[it.key()] = static_cast<char32_t>(cp);
    }
}

char32_t UiSprites::IconCodepoint(const std::string& name) {
    LoadIcons();
    auto it = icons_.find(name);
    return it == icons_.end() ? 0 : it->second;
}

std::vector<std::string> UiSprites::IconNames() {
    LoadIcons();
    std::vector<std::string> names;
    for (auto& [name, cp] : icons_)
        names.push_back(name);
    return names;
}

// Asking about a picture reads and decodes its file; the result stays in pictures_, so a later Get
// does not read it again.
bool UiSprites::Knows(const std::string& name) {
    if (IsPicture(name)) return LoadPicture(name).ok;
    return IsSolid(name) || name == "glow" || Shapes().count(name) || IconCodepoint(name) != 0;
}

bool UiSprites::IsPicture(const std::string& name) {
    return name.rfind(kPicturePrefix, 0) == 0;
}

// Repeats are judged by name alone, so a second, different line about the same name is dropped
// too.
void UiSprites::WarnOnce(const std::string& name, const std::string& line) {
    if (std::find(loggedUnknown_.begin(), loggedUnknown_.end(), name) != loggedUnknown_.end()) return;
    loggedUnknown_.push_back(name);
    Log::Warning(line);
}

// The returned reference stays valid while other pictures are added, since map nodes do not move,
// but a change of asset root clears them all.
const UiSprites::Picture& UiSprites::LoadPicture(const std::string& name) {
    const std::filesystem::path& root = AssetPaths::Root();
    if (picturesRoot_ != root) {
        pictures_.clear();
        picturesRoot_ = root;
    }
    // The entry is made before reading, so a failed picture stays cached with ok false and its
    // file is not tried again.
    auto [it, fresh] = pictures_.try_emplace(name);
    Picture& pic = it->second;
    if (!fresh) return pic;
    const std::string file = "ui/" + name + ".png";
    std::string error;
    if (!PngFile::Read((root / file).string(), pic.width, pic.height, pic.rgba, error)) {
        WarnOnce(name, "ui: picture \"" + name + "\" cannot be read from " + file + " (" + error +
                           "); drawn as a square");
        pic = Picture{};
        return pic;
    }
    // Halve (averaging 2×2 blocks) until it fits the largest side kept in the atlas.
    while (pic.width > kMaxPictureSide || pic.height > kMaxPictureSide) {
        // Odd sides round down, so 513 becomes 256, and max keeps a very thin picture at least one
        // pixel across.
        const int w = std::max(1, pic.width / 2), h = std::max(1, pic.height / 2);
        std::vector<std::uint8_t> half(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            // The clamp matters once a side is down to 1 pixel: its single row or
                            // column is then sampled twice and the sum still has four parts.
                            const int sx = std::min(pic.width - 1, x * 2 + dx);
                            const int sy = std::min(pic.height - 1, y * 2 + dy);
                            sum += pic.rgba[(static_cast<std::size_t>(sy) * pic.width + sx) * 4 + c];
                        }
                    half[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                        static_cast<std::uint8_t>((sum + 2) / 4);
                }
        pic.rgba = std::move(half);
        pic.width = w;
        pic.height = h;
    }
    pic.ok = true;
    return pic;
}

// An unreadable picture comes back solid, which Get caches; a full atlas comes back neither solid
// nor ok, which Get does not cache.
UiSprites::Frame UiSprites::PackPicture(const std::string& name) {
    Frame f;
    const Picture& pic = LoadPicture(name);
    if (!pic.ok) {
        f.solid = true;
        return f;
    }
    f.region = atlas_.Allocate(pic.width, pic.height);
    if (!f.region.ok) {
        full_ = true;
        return f;
    }
    atlas_.WriteRgba(f.region, pic.rgba.data(), pic.width);
    f.ok = true;
    return f;
}

UiSprites::Frame UiSprites::Get(const std::string& name, float pixels) {
    Frame f;
    if (IsSolid(name)) {
        f.solid = true;
        f.ok = true;
        return f;
    }
    const bool picture = IsPicture(name);
    const int size = picture ? 0 : Bucket(pixels);  // a picture is packed once, at its own size
    auto key = std::make_pair(name, size);
    if (auto it = frames_.find(key); it != frames_.end()) return it->second;
    f = picture ? PackPicture(name) : Rasterize(name, size);
    if (!f.ok && !f.solid) return f;  // atlas full: try again after it is cleared
    frames_.emplace(key, f);
    return f;
}

// Draws the sprite into a size by size coverage buffer first and claims atlas space only
// afterwards, so names that cannot be drawn take no room.
UiSprites::Frame UiSprites::Rasterize(const std::string& name, int size) {
    Frame f;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
    const float n = static_cast<float>(size);
    auto shape = Shapes().find(name);
    if (shape != Shapes().end() || name == "glow") {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vector2 p{x + 0.5f, y + 0.5f};
                float a;
                if (name == "glow") {
                    // Falls from 1 at the centre to 0 at the rim. Squaring softens it: halfway
                    // out, 0.5 becomes 0.25, stored as 64.
                    const float t =
                        std::clamp(1.0f - Vector2::Distance(p, {n / 2, n / 2}) / (n / 2), 0.0f, 1.0f);
                    a = t * t;
                } else {
                    // Turns distance into coverage over one pixel: half a pixel inside gives 1, on
                    // the outline 0.5, half a pixel outside 0.
                    a = std::clamp(0.5f - shape->second(p, n), 0.0f, 1.0f);
                }
                alpha[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
            }
        // Scales the border to region pixels: at size 128 it is 24 * 128 / 64 = 48.
        if (name == "rounded") f.border = kRoundedBorder * n / kNominalSize;
    } else if (char32_t cp = IconCodepoint(name)) {
        FontLibrary& fonts = FontLibrary::Get();
        FontLibrary::Glyph g = fonts.FindIcon(cp);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (g.missing || !fonts.Box(g, x0, y0, x1, y1)) {
            Log::Warning("ui: icon \"" + name + "\" is not in the icon font " +
                         fonts.PathOf(FontLibrary::kIcons) + "; drawn as a square");
            f.solid = true;
            return f;
        }
        // Fit the outline box into the square with a small margin, centred.
        const float em = n * 0.88f / std::max(x1 - x0, y1 - y0);
        FontLibrary::Bitmap bitmap;
        fonts.Rasterize(g, em, bitmap);
        const int ox = static_cast<int>(std::lround((n - bitmap.width) / 2.0f));
        const int oy = static_cast<int>(std::lround((n - bitmap.height) / 2.0f));
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x) {
                const int tx = x + ox, ty = y + oy;
                // A bitmap larger than the square gives negative offsets, so pixels falling
                // outside are skipped to stay within the buffer.
                if (tx >= 0 && ty >= 0 && tx < size && ty < size)
                    alpha[static_cast<std::size_t>(ty) * size + tx] =
                        bitmap.alpha[static_cast<std::size_t>(y) * bitmap.width + x];
            }
    } else {
        WarnOnce(name, "ui: no sprite or icon is named \"" + name + "\"; drawn as a square");
        f.solid = true;
        return f;
    }
    f.region = atlas_.Allocate(size, size);
    if (!f.region.ok) {
        full_ = true;
        return f;
    }
    atlas_.WriteAlpha(f.region, alpha.data(), size);
    f.ok = true;
    return f;
}

}  // namespace pb
