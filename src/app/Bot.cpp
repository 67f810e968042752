#include "app/Bot.h"

#include <algorithm>
#include <unordered_map>
#include <cmath>
#include <string_view>
#include <vector>

#include "frontend/deathMenu.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjection.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "enemies/tntScript.h"
#include "round/GameNames.h"
#include "round/Player.h"
#include "round/WaveSpawner.h"
#include "weapons/FirstPersonController.h"
#include "weapons/GyroControl.h"
#include "weapons/OverheatBar.h"
#include "weapons/TouchField.h"
#include "weapons/touchControl.h"

namespace pb {

namespace {

// The boss counts as one more chicken (its hit boxes are its colliders; "alive" is its own field),
// and so does a boss-level barrel that has landed by its pillar (shot there, it drops the pillar).
constexpr const char* kChickenTags[] = {names::tag::kEnemy,  names::tag::kEnemy2, names::tag::kEnemy3,
                                        names::tag::kEnemy4, names::tag::kBoss,   names::tag::kTnt};
constexpr float kSearchEvery = 0.5f;      ///< seconds of real time between scene searches
constexpr float kClickEvery = 1.0f;       ///< seconds of real time between PlayButton clicks
constexpr float kRayLength = 500.0f;      ///< metres: farther than any arena
constexpr float kOnTargetDegrees = 2.0f;  ///< aim tolerance for chickens without colliders
constexpr float kMaxLead = 20.0f;         ///< degrees the bot leads the smoothed gyroscope view
constexpr float kLetGoHeat = 0.9f;        ///< heat at which the bot stops firing (the gun locks out near 1)
constexpr float kFireAgainHeat = 0.6f;    ///< heat at which it fires again
constexpr float kRepress = 200.0f;  ///< pixels a dragging finger may travel before it lifts and presses again

/// Where the finger of touch aiming goes down, as fractions of the screen: the middle first, then around it.
constexpr Vector2 kSpots[] = {{0.5f, 0.5f}, {0.35f, 0.5f}, {0.65f, 0.5f}, {0.5f, 0.3f},
                              {0.5f, 0.7f}, {0.3f, 0.3f},  {0.7f, 0.3f},  {0.3f, 0.7f},
                              {0.7f, 0.7f}, {0.15f, 0.5f}, {0.85f, 0.5f}};
constexpr int kSpotCount = static_cast<int>(std::size(kSpots));

/// Heading of a direction: yaw (degrees, > 0 right of +z) and pitch (degrees, > 0 up).
struct Heading {
    float yaw = 0, pitch = 0;
};

Heading HeadingOf(const Vector3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {std::atan2(d.x, d.z) * Mathf::Rad2Deg, std::atan2(d.y, flat) * Mathf::Rad2Deg};
}

/// want - have: yaw the short way round.
Heading Error(const Heading& want, const Heading& have) {
    return {Mathf::DeltaAngle(have.yaw, want.yaw), want.pitch - have.pitch};
}

Heading Limit(Heading h, float most) {
    return {Mathf::Clamp(h.yaw, -most, most), Mathf::Clamp(h.pitch, -most, most)};
}

bool Belongs(const GameObject& part, const GameObject& chicken) {
    return part.transform().IsChildOf(chicken.transform());
}

/// Whether a ray from `from` to `point` reaches the chicken first (or nothing is in the way).
bool Reaches(const Vector3& from, const GameObject& chicken, const Vector3& point) {
    const Vector3 d = point - from;
    const float length = d.magnitude();
    if (length < 1e-4f) return true;
    RaycastHit hit;
    if (!Physics::Raycast(from, d, hit, length + 0.5f, Physics::kDefaultRaycastLayers)) return true;
    return hit.collider && Belongs(*hit.collider->gameObject(), chicken);
}

}  // namespace

std::vector<GameObject*> Bot::AllChickens() {
    return SceneSearch::Tagged(kChickenTags);
}

std::vector<GameObject*> Bot::LivingChickens() {
    // A scene search looks at every object, so it keeps the chickens it finds, active or not (the
    // pool reuses its copies), and each frame only those are checked. It searches again once a
    // second when objects were made since, and every ten seconds in any case (a tag may change).
    if (--rescanIn_ <= 0) {
        rescanIn_ = kRescanFrames;
        const Engine* engine = Engine::Current();
        const std::uint64_t made = engine ? engine->objectsMade() : 0;
        if (made != scannedAtMade_ || --fullRescanIn_ <= 0) {
            scannedAtMade_ = made;
            fullRescanIn_ = kFullRescanEvery;
            known_.clear();
            colliders_.clear();
            for (GameObject* g : AllChickens())
                known_.emplace_back(g);
        }
    }
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& r : known_)
        if (GameObject* g = r.get(); g && Bot::Living(*g)) out.push_back(g);
    return out;
}

Bot& Bot::Attach(Engine& engine, bool beginsInputFrames, int levels) {
    Bot& bot = engine.System<Bot>();
    bot.beginsInputFrames = beginsInputFrames;
    bot.levels = levels < 1 ? 1 : levels;
    Log::Info("bot: playing");
    return bot;
}

bool Bot::Living(const GameObject& chicken) {
    if (!chicken.activeInHierarchy()) return false;
    if (chicken.tag == names::tag::kTnt) {
        const tntScript* barrel = chicken.GetComponent<tntScript>();
        return barrel && barrel->bossOn && (barrel->inLeftZone || barrel->inRightZone) &&
               barrel->tntCurrentHealth > 0;
    }
    // The "alive" field of each registered type, looked up once per type.
    static std::unordered_map<const std::string*, const FieldInfo*> aliveFields;
    for (const auto& c : chicken.components()) {
        const std::string& name = c->TypeName();
        if (name.empty()) continue;
        auto it = aliveFields.find(&name);
        if (it == aliveFields.end()) {
            const ComponentType* type = ComponentRegistry::Find(name);
            it = aliveFields.emplace(&name, type ? type->info->FindField("alive") : nullptr).first;
        }
        const FieldInfo* alive = it->second;
        if (alive && alive->kind == FieldKind::Bool && !*static_cast<const bool*>(alive->address(c.get())))
            return false;
    }
    return true;
}

namespace {
// The middle of the live colliders' bounds, or a little above the feet without any.
template <class Colliders, class Get>
Vector3 MiddleOf(const GameObject& chicken, const Colliders& colliders, Get get) {
    bool any = false;
    Vector3 lo, hi;
    // At the boss, the eyes: they count double and a hit on a charging eye cancels its laser.
    const bool boss = chicken.tag == names::tag::kBoss;
    for (const auto& entry : colliders) {
        const Collider* c = get(entry);
        if (!c || !c->isLive()) continue;
        const std::string& tag = c->gameObject()->tag;
        if (boss && tag != names::tag::kBossEyeHitBoxL && tag != names::tag::kBossEyeHitBoxR) continue;
        const Bounds b = c->bounds();
        lo = any ? Vector3::Min(lo, b.min()) : b.min();
        hi = any ? Vector3::Max(hi, b.max()) : b.max();
        any = true;
    }
    if (any) return (lo + hi) * 0.5f;
    const Transform& t = chicken.transform();
    return t.position() + Vector3::up * (0.4f * t.lossyScale().y);
}
}  // namespace

Vector3 Bot::AimPoint(const GameObject& chicken) {
    return MiddleOf(chicken, chicken.GetComponentsInChildren<Collider>(),
                    [](const Collider* c) { return c; });
}

Vector3 Bot::KnownAimPoint(const GameObject& chicken) {
    KnownColliders& known = colliders_[&chicken];
    if (known.chicken.get() != &chicken) {
        known.chicken = const_cast<GameObject*>(&chicken);
        known.colliders.clear();
        for (Collider* c : chicken.GetComponentsInChildren<Collider>())
            known.colliders.emplace_back(c);
    }
    return MiddleOf(chicken, known.colliders, [](const Ref<Collider>& c) { return c.get(); });
}

GameObject* Bot::ChooseTarget(const Camera& camera) {
    std::vector<GameObject*> living;
    for (GameObject* g : AllChickens())
        if (Bot::Living(*g)) living.push_back(g);
    return ChooseAmong(camera, living);
}

GameObject* Bot::ChooseAmong(const Camera& camera, const std::vector<GameObject*>& chickens, Bot* bot) {
    const Vector3 eye = camera.transform().position();
    struct Candidate {
        GameObject* chicken;
        Vector3 point;
        float distance;
    };
    std::vector<Candidate> inView;
    for (GameObject* g : chickens) {
        const Vector3 p = bot ? bot->KnownAimPoint(*g) : AimPoint(*g);
        const Vector3 v = camera.WorldToViewportPoint(p);
        if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        inView.push_back({g, p, Vector3::Distance(eye, p)});
    }
    std::sort(inView.begin(), inView.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : inView)
        if (Reaches(eye, *c.chicken, c.point)) return c.chicken;
    return nullptr;
}

void Bot::Run(SystemPhase /*phase*/, float /*dt*/) {
    if (beginsInputFrames) InputInjection::BeginFrame();
    const float now = Time::unscaledTime();
    if (!round_ && now >= nextSearch_) FindRound();
    WaveSpawner* round = round_.get();
    if (!round) {
        Idle();
        return;
    }
    if (!round->playtime) {
        Idle();
        PressButton("PlayButton", now);
        return;
    }
    Play(now);
}

void Bot::FindRound() {
    nextSearch_ = Time::unscaledTime() + kSearchEvery;
    round_ = SceneSearch::First<WaveSpawner>();
    endScreen_ = SceneSearch::First<deathMenu>();
    player_ = SceneSearch::First<Player>();
    look_ = SceneSearch::First<FirstPersonController>();
    if (!round_ && !saidWaiting_) {
        Log::Info("bot: no round controller in this scene; waiting for a level");
        saidWaiting_ = true;
    }
}

bool Bot::PressButton(const char* name, float now) {
    GameObject* button = GameObject::Find(name);
    Engine* engine = Engine::Current();
    RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!rect || !engine || !button->activeInHierarchy()) return false;
    if (now < nextClick_) return true;
    nextClick_ = now + kClickEvery;
    UiSystem& ui = engine->System<UiSystem>();
    ui.RefreshLayout();
    if (!rect->hasLayout()) return true;
    const Vector2 centre = rect->LocalToScreen(rect->rect().center());
    ui.events().QueueDown(kPointer, centre);
    ui.events().QueueUp(kPointer, centre);
    Log::Info("bot: clicking " + button->Path());
    return true;
}

void Bot::Play(float now) {
    if (!playing_) {
        playing_ = true;
        startedAt_ = now;
        Log::Info("bot: the round is playing");
    }
    if (finished_) {
        Idle();
        return;
    }
    if (continuing_) {
        Idle();
        PressButton("ContinueButton", now);
        return;
    }
    // The end screen, once it has shown its results, tells how the round ended.
    if (const deathMenu* screen = endScreen_.get();
        screen && screen->gameObject()->activeInHierarchy() && screen->resultsShown()) {
        if (!screen->win) {
            LogResult(*screen);
            Finish("lost", now);
            return;
        }
        ++roundsWon_;
        if (roundsWon_ >= levels) {
            Finish("won", now);
        } else {
            continuing_ = true;
            Idle();
            Log::Info("bot: level won at wave " + std::to_string(round_->level) +
                      "; continuing to the next one");
        }
        return;
    }
    if (round_->levelFinish) {
        if (!endScreen_) {
            ++roundsWon_;
            Finish("won", now);
        } else if (!waitingForEnd_) {
            waitingForEnd_ = true;
            Log::Info("bot: the last wave is cleared; waiting for the end screen");
        }
        Idle();
        return;
    }
    // Count the chicken last shot at once it stops living.
    if (GameObject* shot = lastShot_.get(); shot && !Living(*shot)) {
        ++kills_;
        lastShot_.reset();
    }
    const Player* player = player_.get();
    const bool dead = player && player->dead;
    if (dead && !wasDead_) Log::Info("bot: the player is down");
    wasDead_ = dead;
    if (!dead)
        deadFor_ = 0;
    else if (Time::timeScale() > 0)
        deadFor_ += Time::unscaledDeltaTime();
    if (deadFor_ >= (endScreen_ ? kLostAfterWithEndScreen : kLostAfter)) {
        Finish("lost", now);
        return;
    }
    Camera* camera = Camera::main();
    if (dead || Time::timeScale() <= 0 || !camera) {
        Idle();
        return;
    }
    Aiming aiming = Aiming::None;
    if (const GyroControl* gyro = camera->GetComponent<GyroControl>(); gyro && gyro->isActiveAndEnabled())
        aiming = gyro->sensitive ? Aiming::GyroscopeSensitive : Aiming::Gyroscope;
    else if (const FirstPersonController* look = look_.get(); look && look->isActiveAndEnabled())
        aiming = Aiming::Touch;
    if (aiming == Aiming::None) {
        Idle();
        return;
    }
    Aim(*camera, aiming);
}

void Bot::Aim(Camera& camera, Aiming aiming) {
    const Transform& eye = camera.transform();
    const bool glance = (rescanIn_ % kGlanceFrames) == 1;
    const std::vector<GameObject*> living = LivingChickens();
    // Like a player, the bot picks its chicken at each glance and follows it in between.
    GameObject* kept = target_.get();
    const bool keep =
        !glance && kept && targetVisible_ && std::find(living.begin(), living.end(), kept) != living.end();
    GameObject* chicken = keep ? kept : ChooseAmong(camera, living, this);
    const bool visible = chicken != nullptr;
    targetVisible_ = visible;
    if (!chicken) {
        // Nothing in view: turn towards the nearest living one, wherever it is, without firing.
        float best = Mathf::Infinity;
        for (GameObject* g : living)
            if (const float d = Vector3::Distance(eye.position(), g->transform().position()); d < best) {
                best = d;
                chicken = g;
            }
    }
    target_ = chicken;
    if (!chicken) {
        HoldFire(false);
        return;
    }
    if (lastShot_.get() != chicken) lastShot_.reset();

    // The aim point is measured on the chicken's colliders at each choice and then follows the chicken.
    if (!keep || chicken != aimFor_.get()) {
        aimFor_ = chicken;
        aimLocal_ = chicken->transform().InverseTransformPoint(KnownAimPoint(*chicken));
    }
    const Heading want = HeadingOf(chicken->transform().TransformPoint(aimLocal_) - eye.position());
    const Heading view = HeadingOf(eye.forward());
    const Heading miss = Error(want, view);
    if (aiming == Aiming::Gyroscope) {
        // The view eases towards the calibrated attitude ("GyroRaw") by `_smoothing` a frame: steer that
        // attitude, a little past the chicken while the view lags, as a player leads a smoothed view.
        const GyroControl* gyro = camera.GetComponent<GyroControl>();
        const GameObject* raw = gyro->_rawGyroRotation.get();
        if (!raw) {
            const Heading step = Limit({miss.yaw * 0.3f, miss.pitch * 0.3f}, kMaxTurnPerFrame);
            Input::gyro.Turn(step.yaw, step.pitch);
        } else {
            const float s = Mathf::Clamp(gyro->_smoothing, 0.01f, 1.0f);
            const float lead = Mathf::Clamp(0.5f / s - 1.0f, 0.0f, 4.0f);
            const Heading ahead = Limit({miss.yaw * lead, miss.pitch * lead}, kMaxLead);
            const Heading goal{want.yaw + ahead.yaw, want.pitch + ahead.pitch};
            const Heading step = Limit(Error(goal, HeadingOf(raw->transform().forward())), kMaxTurnPerFrame);
            Input::gyro.Turn(step.yaw, step.pitch);
        }
    } else if (aiming == Aiming::GyroscopeSensitive) {
        // The view follows at once but turns about 1.5 times as far as the phone.
        const Heading step = Limit({miss.yaw * 0.5f, miss.pitch * 0.5f}, kMaxTurnPerFrame);
        Input::gyro.Turn(step.yaw, step.pitch);
    } else {
        const Heading step = Limit({miss.yaw * 0.5f, miss.pitch * 0.5f}, kMaxTurnPerFrame);
        Drag({step.yaw, step.pitch});
    }

    const bool fire = visible && OnTarget(camera, *chicken);
    // Like a player who knows the gun, the bot lets go just before it locks out and fires again once
    // it has cooled a little, instead of waiting out the whole lock-out.
    if (OverheatBar::heat >= kLetGoHeat)
        cooling_ = true;
    else if (OverheatBar::heat <= kFireAgainHeat)
        cooling_ = false;
    const bool shoot = fire && !cooling_;
    HoldFire(shoot);
    if (shoot) lastShot_ = chicken;
}

void Bot::Drag(Vector2 degrees) {
    const FirstPersonController* look = look_.get();
    const touchControl* control = look ? look->GetComponent<touchControl>() : nullptr;
    const TouchField* field = control ? control->tf.get() : nullptr;
    Engine* engine = Engine::Current();
    if (!field || !engine) return;
    if (!fingerDown_) {
        // Put the finger where the touch area itself takes it (not on a button over it).
        UiSystem& ui = engine->System<UiSystem>();
        ui.RefreshLayout();
        for (int i = 0; i < kSpotCount; ++i) {
            const Vector2 f = kSpots[(pressSpot_ + i) % kSpotCount];
            const Vector2 at{f.x * static_cast<float>(Screen::width()),
                             f.y * static_cast<float>(Screen::height())};
            const UiSystem::Hit hit = ui.Raycast(at);
            if (!hit || !Belongs(*hit.object, *field->gameObject())) continue;
            pressSpot_ = (pressSpot_ + i) % kSpotCount;
            fingerAt_ = fingerFrom_ = at;
            InputInjection::FingerDown(kFinger, at);
            fingerDown_ = true;
            fingerFrames_ = 0;
            return;
        }
        return;  // the touch area is hidden or covered everywhere
    }
    if (++fingerFrames_ > 2 && !field->Pressed) {
        // The press did not land on the touch area: try the next spot.
        LiftFinger();
        pressSpot_ = (pressSpot_ + 1) % kSpotCount;
        return;
    }
    if (Vector2::Distance(fingerAt_, fingerFrom_) > kRepress) {
        LiftFinger();  // like a thumb at the edge of its reach: lift and press again next frame
        return;
    }
    const float gain = field->sensitiveJoy ? 1.6f : 1.0f;
    const float perPixelX = Mathf::Max(std::fabs(look->m_MouseLook.XSensitivity) * gain, 0.01f);
    const float perPixelY = Mathf::Max(std::fabs(look->m_MouseLook.YSensitivity) * gain, 0.01f);
    // Pixels: +x right turns right; moving up the screen (y down) looks up.
    fingerAt_ = fingerAt_ + Vector2{degrees.x / perPixelX, -degrees.y / perPixelY};
    InputInjection::FingerMove(kFinger, fingerAt_);
}

bool Bot::OnTarget(const Camera& camera, const GameObject& chicken) const {
    const Transform& eye = camera.transform();
    if (chicken.GetComponentInChildren<Collider>() != nullptr) {
        RaycastHit hit;
        return Physics::Raycast(eye.position(), eye.forward(), hit, kRayLength,
                                Physics::kDefaultRaycastLayers) &&
               hit.collider && Belongs(*hit.collider->gameObject(), chicken);
    }
    return Vector3::Angle(eye.forward(), AimPoint(chicken) - eye.position()) < kOnTargetDegrees;
}

void Bot::LogResult(const deathMenu& screen) {
    std::string lines;
    for (const Text* text : {screen.scoreText.get(), screen.bestScoreText.get()})
        if (text && text->gameObject()->activeInHierarchy() && !text->text.empty())
            lines += (lines.empty() ? "\"" : ", \"") + text->text + "\"";
    if (!lines.empty()) Log::Info("bot: the end screen reads " + lines);
}

void Bot::Finish(const std::string& outcome, float now) {
    finished_ = true;
    won_ = outcome == "won";
    Idle();
    const WaveSpawner* round = round_.get();
    Log::Info("bot: round over (" + outcome + ") at wave " + std::to_string(round ? round->level : 0) +
              " after " + std::to_string(static_cast<int>(now - startedAt_)) + " s; " +
              std::to_string(kills_) + " chickens downed");
}

int Bot::FireKey() {
    if (fireKey_ != 0) return fireKey_;
    fireKey_ = InputInjection::KeyBoundTo("Fire");
    if (fireKey_ <= 0) {
        fireKey_ = -1;
        Log::Warning("bot: no key is bound to Fire, so the bot cannot shoot");
    }
    return fireKey_;
}

void Bot::HoldFire(bool hold) {
    if (hold == fireHeld_) return;
    const int key = FireKey();
    if (key < 0) return;
    InputInjection::Key(key, hold);
    fireHeld_ = hold;
}

void Bot::LiftFinger() {
    if (!fingerDown_) return;
    InputInjection::FingerUp(kFinger, fingerAt_);
    fingerDown_ = false;
}

void Bot::Idle() {
    HoldFire(false);
    LiftFinger();
    target_.reset();
}

void Bot::OnSceneUnloaded() {
    Idle();
    round_.reset();
    player_.reset();
    look_.reset();
    lastShot_.reset();
    nextSearch_ = nextClick_ = 0;
    // Continuing: the next level's round starts over; the count of won rounds stays.
    playing_ = finished_ = wasDead_ = saidWaiting_ = continuing_ = waitingForEnd_ = false;
    endScreen_.reset();
    deadFor_ = 0;
    kills_ = 0;
}

}  // namespace pb
