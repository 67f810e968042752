#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class Player;

/// The rewarded-video rewards of a level scene, one per scene and reachable as `inst`. This part
/// holds the revive, which never needs a video: asking for the revive reward (kind 3, the revive
/// button) revives at once. The other kinds (shop coins, end-screen coins and gift, skip level)
/// need the outside ad network and arrive with it; asking for them logs that they are not
/// available yet, tells the screen that offered the video (RewardOffer) and pays nothing.
class AdManager : public Behaviour {
  public:
    /// Reward kind of the revive button.
    static constexpr int kRevive = 3;
    /// Real time between the revive press and the revive itself, seconds (the revive flash).
    static constexpr float kReviveFlashSeconds = 0.5f;

    /// The scene's instance, set when it is created; empty when the scene has none.
    static Ref<AdManager> inst;

    Ref<Player> pl;  ///< the player to revive (looked up when unset)

    void Awake() override;

    /// Asks for reward `boolnum` (1 shop coins, 2 end-screen coins, 3 revive, 4 gift, 7 skip level).
    /// The revive: the countdown stops, `revived` is set and the player revives at once. Refused
    /// (logged) while no revive is on offer: the player is alive, or the revive was used or expired.
    void PlayRewardedVideoAd(int boolnum);
    /// Game time runs again, the countdown stops, the revive button hides and the revive flash
    /// shows; 0.5 s of real time later the board is wiped and the player is back.
    void RevivePlayer();

    static void Fields(Reflect<AdManager>& r);

  private:
    Player* FindPlayer();
    Sequence ScreenWipeWithEnemyWipe();
};

}  // namespace pb
