#pragma once
#include <string>

#include "persist/transferPrefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace pb {

template <class T>
class Reflect;

/// The launch scene's controller: it readies the save record for this run and opens the scene the
/// player continues in.
///
/// When created, on the first launch of this version (preference "trans" 0): the progress an older
/// version left in the preferences is moved into the record (`transScript`, only when any of its
/// keys is there), otherwise an empty record is written; then "trans" becomes 1.
///
/// On its first frame: one step of the record's upgrade by `reverseStopLevelUpdate`, the per-run
/// reset, then "IntroScene" while the main menu has never started (`update3` 0), else the screen
/// tutorial mark and the level the progress calls for (LevelRoute). Should the intro fail to load,
/// the launch goes on to that level; progress that names no level hands over to the dispatcher
/// scene, which says so and offers level 1.
class OnceLaunchedScene : public Behaviour {
  public:
    static constexpr const char* kIntroScene = "IntroScene";
    static constexpr const char* kDispatcherScene = "MainScene";

    /// The launch scene's preference transfer (optional).
    Ref<transferPrefs> transScript;

    /// The first-run step.
    void Awake() override;
    /// The launch steps.
    void Start() override;

    /// One step of the record upgrade, saved (nothing once `reverseStopLevelUpdate` is 5 or more).
    static void MigrateRecord();
    /// The per-run reset of the record, saved.
    static void ResetForThisRun();

    static void Fields(Reflect<OnceLaunchedScene>& r);

  private:
    /// The screen-tutorial mark and the level by progress.
    void OpenLevel();
    /// Goes on to the level if the intro's load failed (this scene is still here a frame later).
    Sequence GoOnWithoutIntro();
    static void Load(const std::string& scene);

    int rand = 0;  ///< a draw from 0 to 99 at each launch; nothing reads it
};

}  // namespace pb
