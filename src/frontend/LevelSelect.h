#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace pb {

struct Entries;
class Animator;
class AudioSource;
class Image;
class RectTransform;
class Text;
class menu;

/// The level-select map of the start menu: ten level circles joined by lines on a strip, the shown
/// level's picture and label, the keys found there, a padlock over levels not reached yet, arrows to
/// browse and a button that plays the shown level through the dispatcher scene.
///
/// Its set-up (in Awake, before the start menu's Start reads them) writes the scene's own map number
/// into the save record's `SelectLevel` and the menu's `thisIsLvlNumber`, colours the map and draws
/// the shown level. Browsing writes `SelectLevel` at every arrow press; when the map closes or the
/// round starts, the scene's own level is written back, so a round never counts for a browsed level.
class LevelSelect : public Behaviour {
  public:
    /// The scene every level change goes through.
    static constexpr const char* kDispatcherScene = "MainScene";

    std::vector<Ref<Image>> mapCircle;  ///< one circle per map number, index = map number − 1
    std::vector<Ref<Image>> mapLine;    ///< line i joins circle i to circle i + 1
    Color linePathOrangeColor{1.0f, 0.6f, 0.12f, 1.0f};  ///< reached circles and lines
    Color currentLevelColor{0.25f, 0.8f, 0.3f, 1.0f};    ///< the scene's own circle
    std::vector<Ref<GameObject>> KeyLvlFill;             ///< the three key slots
    Ref<GameObject> KeyLvlGrey;                          ///< the grey key outlines (hidden for the boss)
    Ref<RectTransform> mapHolderObj;                     ///< the strip that holds the circles
    float mapMoveIncrament = 160;                        ///< strip shift per map number, canvas units
    int tempInt = 0;    ///< net arrow presses: 0 when the shown level is the scene's own
    int originLvl = 0;  ///< the scene's own map number − 1

    // The level pictures, map numbers 1 to 10.
    Ref<GameObject> greenImg, cityImg, desertImg, bossImg, crateImg, snowImg, spaceImg, greenAltImg,
        cityAltImg, treetopsImg;
    Ref<GameObject> lvlPadlock;       ///< padlock over a level not reached yet
    Ref<GameObject> bossImgPadlock;   ///< padlock over the boss picture
    Ref<GameObject> bossPopup;        ///< the boss hint on the strip, until the boss was first shown
    Ref<GameObject> selectLvlBtnObj;  ///< the select button
    Ref<GameObject> keyGreysObj;      ///< the key display
    Ref<GameObject> LeftLvl;          ///< left arrow
    Ref<GameObject> RightLvl;         ///< right arrow
    Ref<Text> selectLevelTxt;         ///< "LEVEL: n"
    Ref<GameObject> extraText;        ///< the boss caption
    Ref<Animator> lSelectAnim;        ///< the map's animation ("padlockTrigg" opens the boss padlock)
    Ref<GameObject> mapPanel;         ///< the map's window (opened by the MAP button)
    Ref<menu> mn;                     ///< the start menu (default: the menu above the map)
    Ref<AudioSource> clickSource;     ///< plays the interface sounds
    AssetRef<AudioClip> clickSound;   ///< arrows, open and close
    AssetRef<AudioClip> jingleSound;  ///< the map's jingle

    /// Set-up: the scene's own level, label, colours, `RecentlySelectLevel` 1 and the first redraw;
    /// listens for the round's start.
    void Awake() override;
    /// The start menu hides at PLAY: a browsed level is put back first.
    void OnDisable() override;

    /// Scene name → `SelectLevel` (saved) and the menu's `thisIsLvlNumber`; other scenes change nothing.
    void CorrectlySetSelectLevel();
    /// Draws the shown level (`SelectLevel`): arrows, picture, keys, label, strip, padlock, select button.
    void CheckArrowsForLevelSelect();
    /// Hides the three key slots; the grey outlines show unless `isBoss`.
    void TurnOffAllKeyFills(bool isBoss);
    /// Opens the boss padlock; the first time also plays "padlockTrigg".
    void DoTheBossUnlockThing();
    /// Right arrow: shows the next level.
    void UpLevel();
    /// Left arrow: shows the previous level.
    void DownLevel();
    /// Dims the right arrow while the newest reached level is shown.
    void CheckLevelLimit();
    /// The select button: plays the shown level through the dispatcher scene (not the scene's own
    /// level, never a locked one).
    void SelectLevelButton();
    /// The map's jingle.
    void playJingle();

    /// The MAP button: shows the map's window and redraws it.
    void OpenMap();
    /// The close button: the scene's own level comes back and the window hides.
    void CloseMap();
    /// Ends a browse: the scene's own level back in `SelectLevel`, `tempInt` 0, redraw.
    void RestoreOwnLevel();

    /// The label under the picture of map number `m`: "LEVEL: n" (the boss, 4, has none).
    static std::string LabelFor(int m);
    /// Whether map number `m` can be played with this progress (the boss is always open).
    static bool Reached(const Entries& e, int m);

    static void Fields(Reflect<LevelSelect>& r);

  private:
    void LinkScene();
    void ShowLabel(int m);
    void ColourTheMap(const Entries& e);
    void Browse(int step);
    void SetRightArrowAlpha(float a);
    void PlaySound(const AssetRef<AudioClip>& clip);
    std::vector<GameObject*> Pictures() const;

    bool leavingForLevel_ = false;  ///< the select button asked for another level
    bool restoreOnHide_ = false;    ///< PLAY came during a browse: undo it again when the menu hides
};

}  // namespace pb
