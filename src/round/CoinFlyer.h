#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace pb {

/// The coins a kill pays, seen flying from the kill to the coin counter: sits on the counter's
/// HUD with a few flying coin images (children of one rectangle that fills the canvas, anchored
/// at its centre, switched off while idle). Launch sends `perDrop` of them, `stagger` seconds
/// apart, from the kill's point on screen to the centre of `target` (the counter's coin), each
/// taking `flightSeconds` of game time along a slight bow, speeding up as it goes and shrinking
/// from `startScale` to `endScale`. A coin is shown on the counter's coin in its last frame and
/// switched off in the next. The count-up of the counter is not touched: it runs on its own.
/// With every image already in the air a new flight takes the one that left first.
class CoinFlyer : public Behaviour {
  public:
    std::vector<Ref<RectTransform>> silverCoins;  ///< flying silver coin images
    std::vector<Ref<RectTransform>> goldCoins;    ///< flying gold coin images
    Ref<RectTransform> target;                    ///< where the coins land (the counter's coin)
    int perDrop = 3;                              ///< coins sent per drop
    float flightSeconds = 0.75f;                  ///< game-time seconds from the kill to the counter
    float stagger = 0.09f;                        ///< seconds between two coins of one drop
    float startScale = 1.5f;                      ///< the coins' scale as they leave the kill
    float endScale = 0.85f;                       ///< their scale on arrival
    float bow = 0.18f;                            ///< sideways bend of the path, share of its length

    /// Sends one drop's coins from a world point (seen through the main camera) to the counter.
    void Launch(const Vector3& world, bool gold);
    /// Sends one drop's coins from a screen point (pixels, origin top-left, y down).
    void LaunchFromScreen(Vector2 from, bool gold);
    /// The counter's coin on screen (pixels, y down); the screen's top-right corner without one.
    Vector2 TargetPoint() const;
    /// Coins in the air now (waiting ones included).
    int flying() const { return static_cast<int>(flights_.size()); }

    /// Moves the coins in the air.
    void Update() override;
    /// Puts every coin away.
    void OnDisable() override;

    /// Reflected fields and the launch operations.
    static void Fields(Reflect<CoinFlyer>& r);

  private:
    struct Flight {
        Ref<RectTransform> coin;
        Vector2 from;
        float age = 0;  ///< seconds since it left; negative while it waits its turn
        bool landed = false;
    };

    RectTransform* FreeCoin(bool gold);
    void Place(Flight& f);

    std::vector<Flight> flights_;
};

}  // namespace pb
