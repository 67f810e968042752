#pragma once
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace pb {

class Animator;
class Camera;
class Canvas;
class Image;
class Player;
class RectTransform;

/// The on-screen icon of one chicken: a ring over its chest while it is in view, an arrow on a band
/// of the screen while it is out of view (mirrored when it is behind the camera), growing and
/// flashing at the nearing warning.
///
/// The band's margins are canvas units of the icons' canvas: at its reference resolution they are
/// 500 × 200 (700 × 250 for a reference at least 800 high) and they scale with the canvas, never
/// taking more than kMaxMarginShare of the canvas on each side, so the band keeps a size on any
/// window. Arrows that would stack on one spot of the band are fanned out along its edge
/// (IndicatorBand). The player's revive shows the icons again.
///
/// Sits on the chicken's root object. The chicken's target enables it, sets `pl` and
/// `gotPlayerScript` and calls DummyStart() shortly after each activation; that makes the icon, a
/// separate object on the overlay canvas named "Canvas2", which lives until DeleteIcon() (death,
/// quick death) or until the chicken object is switched off. The icon carries a copy of
/// `ExclamationObj` (the exclamation mark with its animator) as a child.
/// CONTRACT: the public operations below are used by other systems; keep their signatures.
class TargetIndicator : public Behaviour {
  public:
    bool dead = false;                  ///< the icon has been deleted for this life
    AssetRef<Template> ExclamationObj;  ///< the exclamation mark placed inside the icon
    Ref<GameObject> ExclaObj;           ///< the created exclamation mark (child of the icon)
    Ref<Animator> Excla_Anim;           ///< the animator on `ExclaObj`
    Ref<RectTransform> empty;           ///< the icon object (owned by the canvas; destroyed here)
    Ref<Player> pl;                     ///< set by the chicken's target
    Ref<Camera> mainCamera;             ///< the main camera, found at DummyStart()
    Ref<Image> m_iconImage;             ///< the icon's image
    Ref<Canvas> mainCanvas2;            ///< the canvas of the object named "Canvas2" (icons live here)
    Ref<Canvas> mainCanvas3;            ///< the canvas of the object named "Canvas"
    std::string m_targetIconOnScreen = "ring";         ///< sprite name: the chicken is in view
    std::string m_targetIconOffScreen = "arrow-left";  ///< sprite name: arrow, pointing left unturned
    Vector3 m_targetIconScale{0.66f, 0.66f, 1.0f};     ///< local scale of the icon (100 × 100 units)
    bool PointTarget = true;                           ///< the off-screen arrow turns toward the chicken
    bool m_outOfScreen = false;                        ///< the chicken is out of view (read by the targets)
    bool firstStart = false;                           ///< set when the icon is created
    bool fullWarning = false;      ///< the warning has fully set in (big flashing while out of view)
    bool preFullWarning = false;   ///< warned; becomes `fullWarning` on the next in-view frame
    int speed = 10;                ///< a tuning value with no effect on the icon
    bool dontShow = false;         ///< never move the icon (the player was dead at set-up; until the revive)
    bool paused = false;           ///< the icon's images are hidden for a pause
    bool gotPlayerScript = false;  ///< `pl` is known; the frame step runs
    /// The point the icon follows and the in-view test uses, in the chicken's own space (metres
    /// above its feet, scaled with it): about the middle of its body.
    Vector3 chestOffset{0.0f, 0.55f, 0.0f};

    /// Icon size in canvas units before `m_targetIconScale`.
    static constexpr float kIconSize = 100.0f;
    /// Seconds from TargetWarning() to the full warning at the latest (game time).
    static constexpr float kFullWarningDelay = 0.5f;
    /// The most of the canvas's width (height) one side's margin may take.
    static constexpr float kMaxMarginShare = 0.4f;

    /// Listens for the player's revive (for the rest of the scene).
    void Awake() override;

    /// Each activation: a fresh life (`dead`, the warning stages and `dontShow` cleared).
    void OnEnable() override;
    /// Switched off some other way than DeleteIcon() (the object deactivated, the scene left):
    /// the icon goes too, so no icon is left behind.
    void OnDisable() override;
    /// The frame step (after every Update, so the icon follows this frame's camera and chicken).
    void LateUpdate() override;

    /// Creates the icon (the chicken's target, shortly after activation).
    void DummyStart();
    /// Grow and flash (the nearing warning).
    void TargetWarning();
    /// The chicken's target hooks the icon up shortly after each activation: enabled, `pl` set,
    /// DummyStart().
    void HookUp(const Ref<Player>& player);
    /// The nearing warning: TargetWarning(), and while the chicken is out of view `clip` once on the
    /// source of `hideChick` (the object tagged "HideExploChick").
    void WarnNearing(GameObject* hideChick, const AssetRef<AudioClip>& clip);
    /// Destroys the icon (death, quick death) and disables this component.
    void DeleteIcon();
    /// Sets `fullWarning`.
    void EndBig();
    /// Hides (`paused` true) or shows the icon's image and the images of the mark's first two
    /// children.
    void PauseIndicators(bool paused);
    /// `vector` divided by the largest of its components and 0; returned unchanged when that
    /// largest value is 0 (no component above 0).
    static Vector3 Vector3Maxamize(Vector3 vector);
    /// Does nothing (the icon is made by DummyStart()).
    void InstainateTargetIcon();

    /// Band margins (x from the left and right, y from the bottom and top) in canvas units for a
    /// canvas of `canvasSize` units designed at `referenceHeight` units high: (700, 250) for a
    /// reference from 800 up, else (500, 200); each at most kMaxMarginShare of the canvas's size.
    static Vector2 BandMargins(Vector2 canvasSize, float referenceHeight);
    /// The band off-screen arrows stay on: the canvas less the margins (canvas units, y up).
    static Rect Band(Vector2 canvasSize, float referenceHeight);

    /// Reflection: the fields above and the operations (by their names) for scenes, the console
    /// and clip events.
    static void Fields(Reflect<TargetIndicator>& r);

  private:
    void CreateIcon();
    /// The revive: icons hidden during the death show again and follow their chickens.
    void ShowAfterRevive();
    void PlaceIcon();
    /// Destroys the icon and its mark (if any) and forgets them.
    void RemoveIcon();
    Animator* MarkAnimator() const;
    bool warnedNoCanvas_ = false;
    bool warnedNoMark_ = false;
};

}  // namespace pb
