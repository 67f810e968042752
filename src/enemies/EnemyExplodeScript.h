#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace pb {

class AudioSource;
class Player;

/// One blast: an exploding chicken's or a saucer's (pooled under "EnExplo"), a shot TNT barrel's
/// large one (`infiniteMode`, made from the barrel's template and destroyed after use) and the
/// player's revive blast (`reviveMode`, whose sphere covers the whole arena). It goes off when it
/// is activated: a boom, damage to the enemies in its sphere with a linear fall-off, a push for
/// loose bodies and a scorch mark on the floor. A blast goes off at most once per activation.
class EnemyExplodeScript : public Behaviour {
  public:
    /// Seconds from the blast to its removal (back to the pool, or destroyed when large).
    static constexpr float kLifetime = 0.8f;
    /// Blasts higher than this above the floor (an upper storey, the air) leave no scorch mark.
    static constexpr float kMarkMaxHeight = 2.04f;
    /// Size of a large blast's scorch mark, times the mark's own.
    static constexpr float kLargeMarkScale = 4.1f;
    /// Push strength and sphere of a large blast and of the revive blast.
    static constexpr float kLargePower = 20.0f;
    static constexpr float kLargeRadius = 15.0f;
    static constexpr float kReviveRadius = 200.0f;

    Ref<Player> pl;                               ///< the player, found at the first frame
    float power = 15;                             ///< push strength
    float radius = 6.7f;                          ///< damage radius, metres
    float upforce = 6;                            ///< upward modifier of the push
    float effect = 0;                             ///< last fall-off factor dealt to a running chicken
    float effect2 = 0;                            ///< last fall-off factor dealt to a jumping chicken
    std::vector<AssetRef<AudioClip>> explosions;  ///< one is picked per blast
    AssetRef<AudioClip> exploClip;                ///< the clip picked
    Ref<AudioSource> exploSource;                 ///< plays it (looked up on the blast when empty)
    float markHeight = 0.02f;                     ///< height of the scorch mark
    float markHeightSpace = 0.02f;                ///< the same in the space level
    bool infiniteMode = false;                    ///< the large barrel blast
    bool reviveMode = false;                      ///< the revive blast
    bool firstStart = false;                      ///< false skips the activation at creation
    bool barrel = false;                          ///< made by a TNT barrel (goes off at its first frame)

    /// How much a blast deals to a collider tagged `tag` whose hit target lies at `d` (distance
    /// ÷ radius) from the centre; `runner` when that target is a running chicken's, `large` for a
    /// barrel's blast. nullopt for what it does not hurt. Never negative.
    static std::optional<float> DamageFor(std::string_view tag, bool runner, float d, bool large);

    /// Creation: the scorch mark's height for this level.
    void Awake() override;
    /// Activation: a revive blast always goes off; others once `firstStart` is set.
    void OnEnable() override;
    /// Ready for the next activation.
    void OnDisable() override;
    /// First frame: finds the player; a barrel's blast (and any blast in the boss level) goes off.
    void Start() override;

    /// The blast (once per activation; the first call on a new object only arms it).
    void LoadStart();

    /// Reflected fields and methods (scene files, the console, calls by name).
    static void Fields(Reflect<EnemyExplodeScript>& r);

  private:
    void PlaceMark();
    void Boom();
    void HurtAround();

    bool blown_ = false;
};

}  // namespace pb
