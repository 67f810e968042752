/*
 * Flies coin images from a kill's screen position to a target on the HUD. Launch converts the
 * world point and hands it to LaunchFromScreen, which queues one flight per coin; Update then ages
 * the flights and Place moves the images. The images are a fixed set reused through FreeCoin, so
 * no coin is created here, and `flights_` alone tells which are in use. Flights are kept in launch
 * order, which FreeCoin relies on to find the oldest.
 */
#include "round/CoinFlyer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace pb {

void CoinFlyer::Fields(Reflect<CoinFlyer>& r) {
    r.Field("silverCoins", &CoinFlyer::silverCoins)
        .Field("goldCoins", &CoinFlyer::goldCoins)
        .Field("target", &CoinFlyer::target)
        .Field("perDrop", &CoinFlyer::perDrop)
        .Field("flightSeconds", &CoinFlyer::flightSeconds)
        .Field("stagger", &CoinFlyer::stagger)
        .Field("startScale", &CoinFlyer::startScale)
        .Field("endScale", &CoinFlyer::endScale)
        .Field("bow", &CoinFlyer::bow);
}

// Screen points count y from the bottom, flights from the top, hence h - p.y: at height 1080, y
// 200 becomes 880. Without a camera the coins start at the centre.
void CoinFlyer::Launch(const Vector3& world, bool gold) {
    const Camera* cam = Camera::main();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 from{w * 0.5f, h * 0.5f};
    if (cam) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        // A kill behind the view sends its coins up from the bottom edge.
        from = p.z > 0 ? Vector2{p.x, h - p.y} : Vector2{w * 0.5f, h};
    }
    // A kill outside the view starts its coins at the nearest edge.
    from.x = std::clamp(from.x, 0.0f, w);
    from.y = std::clamp(from.y, 0.0f, h);
    LaunchFromScreen(from, gold);
}

void CoinFlyer::LaunchFromScreen(Vector2 from, bool gold) {
    if (!gameObject()->activeInHierarchy()) return;
    for (int i = 0; i < perDrop; ++i) {
        RectTransform* coin = FreeCoin(gold);
        if (!coin) return;
        // With perDrop 3 the x offsets are -18, 0 and 18, and the y offsets 0, 10 and 0.
        Flight f;
        f.coin = coin;
        // Spread the coins of one drop a little so they read as several.
        f.from =
            from + Vector2{static_cast<float>(i - perDrop / 2) * 18.0f, static_cast<float>(i % 2) * 10.0f};
        // A negative age is a delay: with stagger 0.1 the third coin starts at -0.2 and waits 0.2
        // seconds.
        f.age = -stagger * static_cast<float>(i);
        // Hidden until its delay is over; a coin taken from another flight may still be showing.
        coin->gameObject()->SetActive(false);
        flights_.push_back(f);
    }
}

RectTransform* CoinFlyer::FreeCoin(bool gold) {
    const auto& images = gold ? goldCoins : silverCoins;
    for (const Ref<RectTransform>& ref : images) {
        RectTransform* rt = ref.get();
        if (!rt) continue;
        const bool busy = std::any_of(flights_.begin(), flights_.end(),
                                      [rt](const Flight& f) { return f.coin.get() == rt; });
        if (!busy) return rt;
    }
    // Every image is in the air: take the one that left first.
    for (auto it = flights_.begin(); it != flights_.end(); ++it) {
        RectTransform* rt = it->coin.get();
        if (!rt) continue;
        // Skips flights of the other metal, so a gold drop never takes a silver image.
        if (std::none_of(images.begin(), images.end(),
                         [rt](const Ref<RectTransform>& r) { return r.get() == rt; }))
            continue;
        // Ends the old flight, or two flights would move the same image.
        flights_.erase(it);
        return rt;
    }
    return nullptr;
}

Vector2 CoinFlyer::TargetPoint() const {
    if (const RectTransform* t = target.get(); t && t->hasLayout()) {
        const Rect r = t->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Until the target has a layout, coins head for the top right corner.
    return {static_cast<float>(Screen::width()), 0};
}

void CoinFlyer::Update() {
    const float dt = Time::deltaTime();
    for (auto it = flights_.begin(); it != flights_.end();) {
        RectTransform* coin = it->coin.get();
        // A landed coin is shown at the target for one frame and hidden at the next Update.
        if (!coin || it->landed) {
            if (coin) coin->gameObject()->SetActive(false);
            it = flights_.erase(it);
            continue;
        }
        it->age += dt;
        if (it->age >= 0) Place(*it);
        ++it;
    }
}

void CoinFlyer::Place(Flight& f) {
    RectTransform* coin = f.coin.get();
    if (!coin) return;
    // A flight time of 0 or less lands the coin on its first placement.
    const float u = flightSeconds > 0 ? std::clamp(f.age / flightSeconds, 0.0f, 1.0f) : 1.0f;
    if (u >= 1.0f) f.landed = true;
    // Read anew each frame, so coins follow a target that moves.
    const Vector2 to = TargetPoint();
    const float e = u * u;  // leaves gently, arrives fast
    const Vector2 d = to - f.from;
    // The bow bends the path to the left of its direction, most in the middle.
    const Vector2 side{-d.y, d.x};
    // The factor 4e(1 - e) is 0 at both ends and 1 at e = 0.5, where a bow of 0.2 on a 500-pixel
    // path shifts the coin by 100 pixels.
    const Vector2 at = f.from + d * e + side * (bow * 4.0f * e * (1.0f - e));

    GameObject* go = coin->gameObject();
    if (!go->activeSelf()) go->SetActive(true);
    // The coins sit at the centre of a parent that fills the canvas: its frame is the position.
    Vector2 local = at;
    if (Transform* up = coin->transform().parent())
        if (auto* parent = up->gameObject().GetComponent<RectTransform>())
            parent->ScreenPointToLocal(at, local);
    coin->anchoredPosition = local;
    const float s = startScale + (endScale - startScale) * e;
    coin->transform().SetLocalScale({s, s, 1});
}

// Updates stop while disabled, so coins in flight would otherwise hang on the screen.
void CoinFlyer::OnDisable() {
    for (Flight& f : flights_)
        if (RectTransform* coin = f.coin.get()) coin->gameObject()->SetActive(false);
    flights_.clear();
}

}  // namespace pb
