#pragma once
// Every name the game's code reaches by string, in one place: the tags scene objects carry (the hit
// contract between weapons and enemies, the objects set-up code looks up, the pool's keys) and the
// registered names of the partners that are not built yet (docs/pending.md), with the members they
// are reached by. Scenes and templates use the same strings; tags compare by plain equality.

namespace pb::names {

/// Tags of scene objects.
namespace tag {
// The hit contract: bodies and colliders a ray or a blast can hurt.
inline constexpr char kEnemy[] = "Enemy";          ///< a running chicken's root and body
inline constexpr char kE1Head[] = "E1Head";        ///< a chicken's head collider
inline constexpr char kEnemy2[] = "Enemy2";        ///< a jumping chicken
inline constexpr char kEnemy3[] = "Enemy3";        ///< a flying saucer
inline constexpr char kEnemy4[] = "Enemy4";        ///< a big chicken
inline constexpr char kE2Head[] = "E2Head";        ///< a big chicken's head collider
inline constexpr char kEnemyB[] = "EnemyB";        ///< the barrel chicken
inline constexpr char kBigHitbox[] = "BigHitbox";  ///< the peeking giant chick's hat box
inline constexpr char kTnt[] = "tnt";              ///< a TNT barrel
inline constexpr char kArmy[] = "army";            ///< an army chicken
inline constexpr char kBossHitBox[] = "BossHitBox";
inline constexpr char kBossEyeHitBoxL[] = "BossEyeHitBoxL";
inline constexpr char kBossEyeHitBoxR[] = "BossEyeHitBoxR";
inline constexpr char kEnemyRig[] = "EnemyRig";  ///< a chicken's ragdoll parts
inline constexpr char kFreezeDetect[] = "fd";    ///< a chicken's freeze detector ("fd" … "fd4")
// The other kinds' freeze detectors (the running chicken's is kFreezeDetect).
inline constexpr char kFreezeDetect2[] = "fd2";  ///< a jumping chicken's
inline constexpr char kFreezeDetect3[] = "fd3";  ///< a flying saucer's
inline constexpr char kFreezeDetect4[] = "fd4";  ///< a big chicken's
// What reaches the player's trigger besides chickens.
inline constexpr char kBossLaser[] = "BossLaser";
inline constexpr char kBeakHitBox[] = "BeakHitBox";
// Where flying saucers fly.
inline constexpr char kLowZone[] = "LowZone";        ///< areas where a saucer hovers lower
inline constexpr char kUfoTarget1[] = "ufoTarget1";  ///< slot 1's path marker ("ufoTarget2", "ufoTarget3")
inline constexpr char kUfoTarget2[] = "ufoTarget2";
inline constexpr char kUfoTarget3[] = "ufoTarget3";
inline constexpr char kBoss[] = "Boss";                        ///< the boss's object
inline constexpr char kBossHealthSpots[] = "BossHealthSpots";  ///< the spots a boss saucer heals
inline constexpr char kBossHealth[] = "BossHealth";            ///< the boss's health bar (a Slider)
inline constexpr char kBossHealthFill[] = "BossHealthFill";    ///< its fill (an Image)
inline constexpr char kMusic[] = "Music";                      ///< the music player's object
// Objects set-up code finds.
inline constexpr char kGameController[] = "GameController";    ///< the round controller's object
inline constexpr char kMainCamera[] = "MainCamera";            ///< the player's camera
inline constexpr char kPlayer[] = "Player";                    ///< the player's object in older layouts
inline constexpr char kMoneyController[] = "MoneyController";  ///< the coin counter
inline constexpr char kChickTarget[] = "ChickTarget";          ///< where chickens run to
inline constexpr char kHideExploChick[] = "HideExploChick";    ///< where an exploded runner's body hides
inline constexpr char kSantaHat[] = "SantaHat";
inline constexpr char kPumpkinHat[] = "PumpkinHat";
inline constexpr char kMagicHat[] = "MagicHat";
inline constexpr char kIndicatorIcon[] = "arrow";         ///< an off-screen indicator's icon
inline constexpr char kBigChick[] = "BigChick";           ///< the giant chick behind the arena (its animator)
inline constexpr char kBigChickChild[] = "bigChikChild";  ///< the giant chick's body
// Spawn points and point groups the round controller finds at set-up.
inline constexpr char kSpawnPoints[] = "spawnPoints";
inline constexpr char kJumpSpawnPoints[] = "jumpSpawnPoints";
inline constexpr char kTntBarrelSpawn[] = "tntBarrelSpawn";
inline constexpr char kLeftTntZone[] = "LeftTntZone";    ///< where a boss barrel lands by the left pillar
inline constexpr char kRightTntZone[] = "RightTntZone";  ///< … and by the right pillar
inline constexpr char kBarrelSpawn[] = "BarrelSpawn";
inline constexpr char kJumpPointsG1[] = "jumpPointsG1";
inline constexpr char kJumpPointsG2[] = "jumpPointsG2";
inline constexpr char kJumpPointsG3[] = "jumpPointsG3";
inline constexpr char kRightSide[] = "RSide";
inline constexpr char kLeftSide[] = "LSide";
inline constexpr char kUfoPoints[] = "ufoPoints";
inline constexpr char kChungPoints[] = "chungPoints";
// Level completion and keys.
inline constexpr char kKeyTarget[] = "PTarget";          ///< where a won key flies (by the key display)
inline constexpr char kTrainControl[] = "trainControl";  ///< the trains' controller (level scene 8)
// Sounds of the interface.
inline constexpr char kCanvas[] =
    "Canvas";  ///< the object whose audio source plays the barrel chicken's bell
}  // namespace tag

/// The pool's keys: the tag of a pooled copy is its key.
namespace pool {
inline constexpr char kEnemy[] = "Enemy";
inline constexpr char kEnemy2[] = "Enemy2";
inline constexpr char kEnemy4[] = "Enemy4";
inline constexpr char kCoinS[] = "coinS";            ///< silver coin burst
inline constexpr char kCoinG[] = "coinG";            ///< gold coin burst (the hat bonus)
inline constexpr char kCoinGShort[] = "coinGShort";  ///< short gold burst
inline constexpr char kEnExplo[] = "EnExplo";        ///< an exploding runner's blast
inline constexpr char kExploMark[] = "ExploMark";
inline constexpr char kArrow[] = "arrow";
inline constexpr char kGren[] = "gren";
}  // namespace pool

/// Partners reached by registered name until they are built, and the members they are reached by.
namespace partner {
inline constexpr char kMusic[] = "MusicScript";  ///< the boss's intro and death reach the music player
inline constexpr char kBossHealthSpot[] = "bossHPoint";  ///< on each health spot
inline constexpr char kBossHealthSpotReady[] = "ufoTargetReady";
}  // namespace partner

}  // namespace pb::names
