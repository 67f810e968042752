// A small level for the running chicken's tests: the round's shared objects, a pool of test
// chickens built from a template written here (the real chicken template is made elsewhere), coin
// bursts, blasts, ground with a nav mesh, and helpers to spawn and kill.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/Target.h"
#include "persist/Entries.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "support/TestWorld.h"

namespace pb::test {

/// Sits in the test shard burst: notes the state of the watched chicken at the moment the ice
/// breaks (the shard burst is made then), so tests can check what came before and after.
class ShatterProbe : public Behaviour {
  public:
    static Ref<Target> watch;
    static int made;
    static int moneyAtShatter;
    static bool ragdollOnAtShatter;
    void Awake() override;
};

/// What a test changes in the save record before the level loads.
using RecordEdit = std::function<void(Entries&)>;

class ChickenWorld : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the save record (edited) and loads the test level; the pool fills in the first frame.
    void Load(const RecordEdit& edit = {});
    /// A pooled chicken placed at `at` and activated, as the round controller does.
    Target* Spawn(const Vector3& at = {0, 0, 12});
    /// A spawned chicken that is certainly a normal runner (its roll never explodes).
    Target* SpawnNormal(const Vector3& at = {0, 0, 12});
    /// Steps frames until `pred` holds or `seconds` pass; the game time it took.
    double Until(const std::function<bool()>& pred, double seconds);
    /// Pool copies with this tag that are active now.
    int ActiveTagged(const std::string& tag);
    /// A clip made in memory (no file).
    static AssetRef<AudioClip> Clip(const std::string& name);
    void Write(const std::string& relative, const std::string& text);
    Entries Record();

    TestWorld world{7};
    std::filesystem::path root_;
};

}  // namespace pb::test
