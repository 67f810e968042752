#include "enemies/IndicatorBand.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace pb {

namespace {

/// The band's edge as one line: 0 at the bottom-left corner, on along the bottom, up the right
/// side, back along the top and down the left side to the length of the whole edge.
class Edge {
  public:
    explicit Edge(const Rect& band)
        : x0_(band.xMin()),
          y0_(band.yMin()),
          x1_(band.xMax()),
          y1_(band.yMax()),
          w_(band.width),
          h_(band.height) {}

    float length() const { return 2 * (w_ + h_); }

    /// How far along the edge a point lies (the point goes to the nearest side first).
    float Along(Vector2 p) const {
        const float bottom = std::fabs(p.y - y0_), right = std::fabs(p.x - x1_);
        const float top = std::fabs(p.y - y1_), left = std::fabs(p.x - x0_);
        const float nearest = std::min({bottom, right, top, left});
        if (nearest == bottom) return Mathf::Clamp(p.x - x0_, 0.0f, w_);
        if (nearest == right) return w_ + Mathf::Clamp(p.y - y0_, 0.0f, h_);
        if (nearest == top) return w_ + h_ + Mathf::Clamp(x1_ - p.x, 0.0f, w_);
        return 2 * w_ + h_ + Mathf::Clamp(y1_ - p.y, 0.0f, h_);
    }

    /// The point that far along the edge (any distance: it goes round).
    Vector2 At(float t) const {
        t = std::fmod(t, length());
        if (t < 0) t += length();
        if (t < w_) return {x0_ + t, y0_};
        t -= w_;
        if (t < h_) return {x1_, y0_ + t};
        t -= h_;
        if (t < w_) return {x1_ - t, y1_};
        t -= w_;
        return {x0_, y1_ - t};
    }

  private:
    float x0_, y0_, x1_, y1_, w_, h_;
};

}  // namespace

IndicatorBand* IndicatorBand::Current() {
    Engine* e = Engine::Current();
    return e ? &e->System<IndicatorBand>() : nullptr;
}

void IndicatorBand::Add(RectTransform& icon, const Rect& band, Vector2 at, float spacing) {
    for (Arrow& arrow : arrows_)
        if (arrow.icon.get() == &icon) {
            arrow = {Ref<RectTransform>(&icon), band, at, spacing};
            return;
        }
    arrows_.push_back({Ref<RectTransform>(&icon), band, at, spacing});
}

std::vector<Vector2> IndicatorBand::FanOut(const Rect& band, const std::vector<Vector2>& points,
                                           float spacing) {
    std::vector<Vector2> out = points;
    const std::size_t n = points.size();
    const Edge edge(band);
    const float full = edge.length();
    if (n < 2 || !(band.width > 0) || !(band.height > 0) || !(spacing > 0)) return out;
    const float step = std::min(spacing, full / static_cast<float>(n));

    std::vector<float> along(n);
    for (std::size_t i = 0; i < n; ++i)
        along[i] = edge.Along(points[i]);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return along[a] < along[b]; });

    // The edge is a loop: open it at the widest gap, so crowds on either side of its start stay
    // whole.
    std::size_t widest = n - 1;
    float widestGap = along[order[0]] + full - along[order[n - 1]];
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float gap = along[order[i + 1]] - along[order[i]];
        if (gap > widestGap) {
            widestGap = gap;
            widest = i;
        }
    }
    std::vector<std::size_t> line(n);
    std::vector<float> wanted(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t k = (widest + 1 + j) % n;
        line[j] = order[k];
        wanted[j] = along[order[k]] + (widest + 1 + j >= n && widest + 1 < n ? full : 0.0f);
    }

    // Crowds: runs of points closer than a step, each laid out evenly about its mean. A crowd
    // that reaches its neighbour joins it.
    struct Crowd {
        double sum = 0;
        std::size_t first = 0, count = 0;
        float start(float s) const {
            return static_cast<float>(sum / static_cast<double>(count)) -
                   static_cast<float>(count - 1) * s / 2;
        }
    };
    std::vector<Crowd> crowds;
    for (std::size_t j = 0; j < n; ++j) {
        crowds.push_back({wanted[j], j, 1});
        while (crowds.size() > 1) {
            Crowd& last = crowds.back();
            const Crowd& before = crowds[crowds.size() - 2];
            if (last.start(step) >= before.start(step) + static_cast<float>(before.count) * step) break;
            Crowd merged{before.sum + last.sum, before.first, before.count + last.count};
            crowds.pop_back();
            crowds.back() = merged;
        }
    }
    for (const Crowd& crowd : crowds) {
        if (crowd.count == 1) continue;  // room enough: the point stays exactly where it was
        const float start = crowd.start(step);
        for (std::size_t j = 0; j < crowd.count; ++j)
            out[line[crowd.first + j]] = edge.At(start + static_cast<float>(j) * step);
    }
    return out;
}

void IndicatorBand::Run(SystemPhase, float) {
    std::vector<Arrow> arrows;
    arrows.swap(arrows_);
    std::erase_if(arrows, [](const Arrow& a) { return !a.icon; });
    auto sameBand = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // Icons on different canvases (or a band that changed size within the frame) fan separately.
    while (!arrows.empty()) {
        const Rect band = arrows.front().band;
        auto split = std::stable_partition(arrows.begin(), arrows.end(),
                                           [&](const Arrow& a) { return sameBand(a.band, band); });
        std::vector<Vector2> points;
        float spacing = 0;
        for (auto it = arrows.begin(); it != split; ++it) {
            points.push_back(it->at);
            spacing = std::max(spacing, it->spacing);
        }
        const std::vector<Vector2> fanned = FanOut(band, points, spacing);
        for (std::size_t i = 0; i < fanned.size(); ++i)
            arrows[i].icon->anchoredPosition = fanned[i];
        arrows.erase(arrows.begin(), split);
    }
}

}  // namespace pb
