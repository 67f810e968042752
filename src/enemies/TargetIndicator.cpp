/*
 * Shows a screen icon for a chicken: over its chest while in view, and on the border of an inset
 * band, flashing and optionally turned towards it, while out of view. HookUp supplies the player
 * and builds the icon, after which LateUpdate places it each frame and hides it during death and
 * pause. A nearing warning passes through preFullWarning to fullWarning, which selects the big
 * flash. DeleteIcon or deactivation destroys the icon and cancels a pending warning, so each new
 * life needs another HookUp.
 */
#include "enemies/TargetIndicator.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "enemies/EnemySound.h"
#include "enemies/IndicatorBand.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "round/GameNames.h"
#include "round/Player.h"
#include "round/RoundContext.h"
#include "round/RoundEvents.h"

namespace pb {

namespace {

// These strings must match the parameter names in the exclamation mark's animator.
constexpr const char* kFlash = "Trans_To_Flash";   // bool: flashing while out of view
constexpr const char* kGrow = "Flash_To_Large";    // trigger: grow at the warning
constexpr const char* kBigFlash = "ExBoom_Flash";  // bool: big flashing after the warning
constexpr float kDegreesPerRadian = 57.29578f;

/// The object behind a handle, unless it is gone or already on its way out this frame.
template <class T>
T* Alive(const Ref<T>& ref) {
    T* p = ref.get();
    if (!p) return nullptr;
    // A component may not be marked itself while its object already is, so both are checked.
    if constexpr (std::is_base_of_v<Component, T>) {
        if (p->gameObject()->IsDestroying()) return nullptr;
    }
    return p->IsDestroying() ? nullptr : p;
}

}  // namespace

void TargetIndicator::Fields(Reflect<TargetIndicator>& r) {
    r.Field("dead", &TargetIndicator::dead)
        .Field("ExclamationObj", &TargetIndicator::ExclamationObj)
        .Field("ExclaObj", &TargetIndicator::ExclaObj)
        .Field("Excla_Anim", &TargetIndicator::Excla_Anim)
        .Field("empty", &TargetIndicator::empty)
        .Field("pl", &TargetIndicator::pl)
        .Field("mainCamera", &TargetIndicator::mainCamera)
        .Field("m_iconImage", &TargetIndicator::m_iconImage)
        .Field("mainCanvas2", &TargetIndicator::mainCanvas2)
        .Field("mainCanvas3", &TargetIndicator::mainCanvas3)
        .Field("m_targetIconOnScreen", &TargetIndicator::m_targetIconOnScreen)
        .Field("m_targetIconOffScreen", &TargetIndicator::m_targetIconOffScreen)
        .Field("m_targetIconScale", &TargetIndicator::m_targetIconScale)
        .Field("PointTarget", &TargetIndicator::PointTarget)
        .Field("m_outOfScreen", &TargetIndicator::m_outOfScreen)
        .Field("firstStart", &TargetIndicator::firstStart)
        .Field("fullWarning", &TargetIndicator::fullWarning)
        .Field("preFullWarning", &TargetIndicator::preFullWarning)
        .Field("speed", &TargetIndicator::speed)
        .Field("dontShow", &TargetIndicator::dontShow)
        .Field("paused", &TargetIndicator::paused)
        .Field("gotPlayerScript", &TargetIndicator::gotPlayerScript)
        .Field("chestOffset", &TargetIndicator::chestOffset)
        .Method("DummyStart", &TargetIndicator::DummyStart)
        .Method("TargetWarning", &TargetIndicator::TargetWarning)
        .Method("DeleteIcon", &TargetIndicator::DeleteIcon)
        .Method("EndBig", &TargetIndicator::EndBig)
        .Method("PauseIndicators", &TargetIndicator::PauseIndicators)
        .Method("InstainateTargetIcon", &TargetIndicator::InstainateTargetIcon);
}

// --- Life ------------------------------------------------------------------------------------

void TargetIndicator::Awake() {
    IndicatorBand::Current();  // made now, with the scene, rather than in the middle of a frame
    if (RoundEvents* events = RoundContext::events())
        events->playerRevived.Listen(*this, [this] { ShowAfterRevive(); });
}

// Only the state is cleared here; the icon itself comes later, with HookUp.
void TargetIndicator::OnEnable() {
    dead = false;
    fullWarning = false;
    // A new life starts clean: no warning carried over from the last one, and a chicken that
    // was set up while the player was dead shows its icon again.
    preFullWarning = false;
    dontShow = false;
    CancelInvoke();
}

void TargetIndicator::OnDisable() {
    // After DeleteIcon the handle is already empty, so the SetEnabled(false) there finds nothing
    // more to do here.
    if (!Alive(empty)) return;
    dead = true;
    RemoveIcon();
}

void TargetIndicator::DummyStart() {
    mainCamera = Camera::main();
    GameObject* canvas3 = GameObject::Find("Canvas");
    mainCanvas3 = canvas3 ? canvas3->GetComponent<Canvas>() : nullptr;
    GameObject* canvas2 = GameObject::Find("Canvas2");
    mainCanvas2 = canvas2 ? canvas2->GetComponent<Canvas>() : nullptr;
    dead = false;
    CreateIcon();
    // A chicken set up while the player is dead gets its icon but does not place it;
    // ShowAfterRevive lifts the block.
    if (Player* player = pl.get(); player && player->dead) dontShow = true;
    // Placed at once, so the icon does not wait for the next LateUpdate at its default position.
    if (!dontShow) PlaceIcon();
}

void TargetIndicator::CreateIcon() {
    Canvas* canvas = mainCanvas2.get();
    if (!canvas) {
        if (!warnedNoCanvas_)
            Log::Error(
                "TargetIndicator on " + gameObject()->Path() +
                ": the scene has no active object \"Canvas2\" with a Canvas; the chicken gets no icon");
        warnedNoCanvas_ = true;
        return;
    }
    if (Alive(empty)) RemoveIcon();  // a second set-up in one life replaces the icon

    GameObject* icon = GameObject::Create(gameObject()->name + ": OTI icon", &canvas->transform());
    icon->tag = names::tag::kIndicatorIcon;
    icon->transform().SetLocalScale(m_targetIconScale);
    auto* rect = icon->AddComponent<RectTransform>();
    // Anchored to the bottom-left corner with a centred pivot, so anchoredPosition is the icon's
    // middle in canvas units, the frame PlaceIcon computes in.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0, 0};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {kIconSize, kIconSize};
    empty = rect;

    auto* image = icon->AddComponent<Image>();
    image->sprite = m_targetIconOnScreen;
    image->color = Color::red;
    image->raycastTarget = false;
    m_iconImage = image;

    // Cleared first, so that a missing template leaves no reference to an earlier icon's mark.
    ExclaObj.reset();
    Excla_Anim.reset();
    if (const Template* mark = ExclamationObj.get()) {
        if (GameObject* made = SceneLoader::Instantiate(*mark, &icon->transform())) {
            ExclaObj = made;
            Excla_Anim = made->GetComponent<Animator>();
        }
    } else if (!warnedNoMark_) {
        Log::Warning("TargetIndicator on " + gameObject()->Path() +
                     ": ExclamationObj names no template; the icon has no exclamation mark");
        warnedNoMark_ = true;
    }
    firstStart = true;
    if (Animator* anim = MarkAnimator()) {
        anim->SetBool(kFlash, false);
        anim->ResetTrigger(kGrow);
        anim->SetBool(kBigFlash, false);
    }
}

void TargetIndicator::ShowAfterRevive() {
    // The death hid the icons every frame and nothing else shows them again. The player raises
    // the revive before its `dead` clears; from the next frame the icons are no longer hidden.
    // A chicken set up during the death has had its icon parked since: it follows its chicken now.
    dontShow = false;
    // While the game is paused the images stay hidden; LateUpdate shows them once the time scale
    // is back at 1.
    if (!paused) PauseIndicators(false);
}

void TargetIndicator::DeleteIcon() {
    if (!Alive(empty)) return;
    dead = true;
    RemoveIcon();
    // Switching the component off stops the frame step until HookUp enables it again.
    SetEnabled(false);
}

void TargetIndicator::RemoveIcon() {
    CancelInvoke();  // a pending full warning belongs to the icon that goes
    if (RectTransform* icon = empty.get())
        if (Engine* engine = Engine::Current()) engine->Destroy(icon->gameObject());
    // The handles are dropped immediately, so later code in the same frame does not touch an icon
    // that is being destroyed. The mark is a child of the icon and goes with it.
    empty.reset();
    m_iconImage.reset();
    ExclaObj.reset();
    Excla_Anim.reset();
}

Animator* TargetIndicator::MarkAnimator() const {
    if (!Alive(ExclaObj)) return nullptr;
    return Alive(Excla_Anim);
}

// --- The frame step --------------------------------------------------------------------------

void TargetIndicator::LateUpdate() {
    if (!gotPlayerScript) return;
    if (!dontShow) PlaceIcon();
    // Repeated every frame while the player is dead, so an icon created in the meantime is hidden
    // too.
    if (Player* player = pl.get(); player && player->dead) PauseIndicators(true);
    const float scale = Time::timeScale();
    // The member paused makes each change act once. Scales between 0 and 1, such as slow motion,
    // leave the icons as they are.
    if (scale == 0.0f && !paused) {
        PauseIndicators(true);
        paused = true;
    } else if (scale == 1.0f && paused) {
        PauseIndicators(false);
        paused = false;
    }
}

Vector2 TargetIndicator::BandMargins(Vector2 canvasSize, float referenceHeight) {
    // A reference height of 720 picks 500 and 200; 800 or more picks 700 and 250. The cap below
    // shrinks the margins on small canvases.
    const Vector2 atReference = referenceHeight < 800 ? Vector2{500.0f, 200.0f} : Vector2{700.0f, 250.0f};
    return {std::min(atReference.x, canvasSize.x * kMaxMarginShare),
            std::min(atReference.y, canvasSize.y * kMaxMarginShare)};
}

Rect TargetIndicator::Band(Vector2 canvasSize, float referenceHeight) {
    const Vector2 m = BandMargins(canvasSize, referenceHeight);
    // On a 1920 x 1080 canvas with uncapped margins of 700 and 250, the band runs from 700 to 1220
    // across and from 250 to 830 up.
    return Rect::MinMaxRect(m.x, m.y, canvasSize.x - m.x, canvasSize.y - m.y);
}

Vector3 TargetIndicator::Vector3Maxamize(Vector3 vector) {
    // Scales the largest component to 1: (0.2, 0.8, 0) becomes (0.25, 1, 0). If no component is
    // positive the vector comes back unchanged.
    const float largest = std::fmax(std::fmax(std::fmax(vector.x, vector.y), vector.z), 0.0f);
    if (!(largest > 0.0f)) return vector;  // nothing to divide by
    return vector / largest;
}

void TargetIndicator::PlaceIcon() {
    Camera* cam = Alive(mainCamera);
    RectTransform* icon = Alive(empty);
    if (!cam || dead || !icon) return;

    const Vector3 chest = transform().TransformPoint(chestOffset);
    Vector3 v = cam->WorldToViewportPoint(chest);
    const bool behind = v.z < 0;
    // Behind the camera counts as out of view even where the mirrored projection lands inside.
    m_outOfScreen = behind || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
    // Projection mirrors points behind the camera, so both axes are flipped back. Scaling then
    // puts one coordinate on the edge: (0.8, 0.2) flips to (0.2, 0.8) and becomes (0.25, 1), the
    // top. If both are zero or less they stay, and the clamp takes them to the lower left.
    if (behind) v = Vector3Maxamize({1 - v.x, 1 - v.y, 0});

    // Viewport to units of the overlay canvas (the same frame: y up from the bottom-left).
    Canvas* canvas = Alive(mainCanvas2);
    const Vector2 size =
        canvas ? canvas->size()
               : Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The margins follow the canvas's design height when it scales with the screen, not the height
    // of the device.
    const float referenceHeight = canvas && canvas->scaleMode == CanvasScaleMode::ScaleWithScreenSize
                                      ? canvas->referenceResolution.y
                                      : size.y;
    Vector2 at{v.x * size.x, v.y * size.y};
    if (m_outOfScreen) {
        const Rect band = Band(size, referenceHeight);
        // An out-of-view point has a coordinate at or beyond the canvas edge, so clamping always
        // lands it on the band's border. With a band of 700 to 1220 by 250 to 830, (2100, 500)
        // becomes (1220, 500).
        at = {Mathf::Clamp(at.x, band.xMin(), band.xMax()), Mathf::Clamp(at.y, band.yMin(), band.yMax())};
        if (auto* fan = Engine::CurrentSystem<IndicatorBand>()) {
            const Vector3 scale = m_targetIconScale;
            // The size passed on is the icon's larger side after scaling; a negative scale, which
            // mirrors it, counts by its magnitude.
            fan->Add(*icon, band, at, kIconSize * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        }
    }
    icon->anchorMin = {0, 0};
    icon->anchorMax = {0, 0};
    icon->anchoredPosition = at;

    Image* image = Alive(m_iconImage);
    Animator* anim = MarkAnimator();
    Transform& turn = icon->gameObject()->transform();
    if (m_outOfScreen) {
        if (image && image->sprite != m_targetIconOffScreen) image->sprite = m_targetIconOffScreen;
        if (anim) {
            if (fullWarning) {
                anim->SetBool(kFlash, false);
                anim->SetBool(kBigFlash, true);
            } else {
                anim->SetBool(kFlash, true);
            }
        }
        if (PointTarget) {
            const Vector3 p = cam->transform().InverseTransformPoint(chest);
            // atan2(x, y) measures clockwise from straight up, and the minus sign makes it a z
            // rotation. A chest to the left gives 0, one above gives -90 and one to the right
            // gives -180, so the sprite must point left when unrotated.
            const float angle = -(std::atan2(p.x, p.y) * kDegreesPerRadian) - 90.0f;
            turn.SetLocalEulerAngles({0, 0, angle});
        }
    } else {
        turn.SetLocalEulerAngles({0, 0, 0});
        if (image && image->sprite != m_targetIconOnScreen) image->sprite = m_targetIconOnScreen;
        // Once a warned chicken is seen, the warning becomes full without waiting for the delay.
        // The big flash is off in view and starts when the chicken leaves it again.
        if (preFullWarning) {
            fullWarning = true;
            preFullWarning = false;
        }
        if (anim) {
            anim->SetBool(kFlash, false);
            if (fullWarning) anim->SetBool(kBigFlash, false);
        }
    }
}

// --- Warnings and pause ----------------------------------------------------------------------

void TargetIndicator::HookUp(const Ref<Player>& player) {
    // Enabling comes first: OnEnable clears dontShow and pending calls, and would otherwise wipe
    // out what DummyStart sets.
    SetEnabled(true);
    pl = player;
    gotPlayerScript = true;
    DummyStart();
}

void TargetIndicator::WarnNearing(GameObject* hideChick, const AssetRef<AudioClip>& clip) {
    TargetWarning();
    // The sound is for chickens the player cannot see, judged by the latest PlaceIcon. It does not
    // depend on TargetWarning having found an icon.
    if (m_outOfScreen && hideChick) EnemySound::PlayOnce(hideChick->GetComponent<AudioSource>(), clip, 1.0f);
}

void TargetIndicator::TargetWarning() {
    if (dead || dontShow || !Alive(empty)) return;
    preFullWarning = true;
    if (Animator* anim = MarkAnimator()) anim->SetTrigger(kGrow);
    // Until the delay ends an out-of-view icon keeps its normal flash. RemoveIcon and OnEnable
    // cancel this call, so it cannot reach a later icon.
    Invoke([this] { fullWarning = true; }, kFullWarningDelay);
}

void TargetIndicator::EndBig() {
    fullWarning = true;
}

// The parameter hides the member of the same name, which is left untouched; LateUpdate keeps that
// one. Only the images are switched off, so the icon object stays active and can still be placed.
void TargetIndicator::PauseIndicators(bool paused) {
    Image* image = Alive(m_iconImage);
    if (!image) return;
    image->SetEnabled(!paused);
    GameObject* mark = Alive(ExclaObj);
    if (!mark) return;
    // The mark's pictures are expected in its first two children; one without an Image is skipped.
    for (int i = 0; i < 2; ++i)
        if (Transform* part = mark->transform().GetChild(i))
            if (Image* partImage = part->gameObject().GetComponent<Image>()) partImage->SetEnabled(!paused);
}

// Does nothing, but it is registered in Fields, so calls by this name still find a method.
void TargetIndicator::InstainateTargetIcon() {}

}  // namespace pb
