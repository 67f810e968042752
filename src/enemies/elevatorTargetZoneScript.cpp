/*
 * Runs a lift as a queue plus a small state machine built on `platActive`, `platUp`, `enemyIn` and
 * `doOnce`. Each frame lost chickens are dropped, then ServeQueue() handles entry 0, then
 * MovePlatform() moves the platform. On a trip the chicken walks to the spot, boards and rides;
 * arrival clears `enemyIn`, and the next ServeQueue() lets it off and sets `doOnce`. After the
 * wait the platform returns and clears `platActive`, which frees the next chicken to board.
 */
#include "enemies/elevatorTargetZoneScript.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "round/GameNames.h"

namespace pb {

void elevatorTargetZoneScript::Fields(Reflect<elevatorTargetZoneScript>& r) {
    r.Field("padObj", &elevatorTargetZoneScript::padObj)
        .Field("enemyWaiting", &elevatorTargetZoneScript::enemyWaiting)
        .Field("doWaitEnterOnce", &elevatorTargetZoneScript::doWaitEnterOnce)
        .Field("enemyIn", &elevatorTargetZoneScript::enemyIn)
        .Field("doOnce", &elevatorTargetZoneScript::doOnce)
        .Field("chickCount", &elevatorTargetZoneScript::chickCount)
        .Field("plat", &elevatorTargetZoneScript::plat)
        .Needed()
        .Field("platTop", &elevatorTargetZoneScript::platTop)
        .Needed()
        .Field("platBottom", &elevatorTargetZoneScript::platBottom)
        .Needed()
        .Field("platActive", &elevatorTargetZoneScript::platActive)
        .Field("platWait", &elevatorTargetZoneScript::platWait)
        .Field("platUp", &elevatorTargetZoneScript::platUp)
        .Field("timeLeft", &elevatorTargetZoneScript::timeLeft)
        .Field("topToDown", &elevatorTargetZoneScript::topToDown)
        .Field("elevAudSource", &elevatorTargetZoneScript::elevAudSource)
        .Field("chicks", &elevatorTargetZoneScript::chicks)
        .Field("speed", &elevatorTargetZoneScript::speed)
        .Method("SendChickOut", &elevatorTargetZoneScript::SendChickOut)
        .Method("SetLiftSpeed", &elevatorTargetZoneScript::SetLiftSpeed);
}

void elevatorTargetZoneScript::Awake() {
    if (!plat) return;
    Transform& p = plat->transform();
    // The sound is child 1, so two children are needed; without a source the lift runs silently.
    if (p.childCount() > 1) elevAudSource = p.GetChild(1)->gameObject().GetComponent<AudioSource>();
}

// --- The queue -------------------------------------------------------------------------------------

void elevatorTargetZoneScript::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(names::tag::kEnemy)) return;
    EnemyController* ec = other.gameObject()->GetComponentInParent<EnemyController>();
    if (!ec || ec->elevatorModeNum <= 0 || ec->elevatorModeRegistered) return;
    // The tag is tested on the collider, but the queue holds the controller's object;
    // SendChickOut() must be given that same object.
    chicks.emplace_back(ec->gameObject());
    chickCount = static_cast<int>(chicks.size());
    ec->StopEnterElevator(true, gameObject());
}

void elevatorTargetZoneScript::SendChickOut(GameObject* ch, bool inEle) {
    // Only a chicken in the queue leaves it: a stale call (an old lift failsafe) must not make the
    // count fall below the queue and strand the chickens still waiting.
    auto it =
        std::find_if(chicks.begin(), chicks.end(), [ch](const Ref<GameObject>& g) { return g.get() == ch; });
    if (!ch || it == chicks.end()) return;
    chicks.erase(it);
    chickCount = static_cast<int>(chicks.size());
    if (inEle) {
        // With no wait left, the platform turns back on reaching the stop. `doOnce` keeps
        // ServeQueue() from taking the next chicken, now entry 0, for an arrived rider.
        timeLeft = 0;
        enemyIn = false;
        doOnce = true;
    }
}

void elevatorTargetZoneScript::DropLostChickens() {
    for (std::size_t i = 0; i < chicks.size();) {
        GameObject* g = chicks[i].get();
        if (g && g->activeInHierarchy()) {
            ++i;
            continue;
        }
        // Must be asked before the erase, while entry 0 is still the lost chicken. `doOnce`, set
        // below, keeps the entry that moves up from counting as a rider too.
        const bool riding = i == 0 && FirstIsRiding();
        chicks.erase(chicks.begin() + static_cast<std::ptrdiff_t>(i));
        chickCount = static_cast<int>(chicks.size());
        if (riding) {
            timeLeft = 0;
            enemyIn = false;
            doOnce = true;
        }
    }
}

// --- Every frame -------------------------------------------------------------------------------------

void elevatorTargetZoneScript::Update() {
    const float dt = Time::deltaTime();
    DropLostChickens();
    if (chickCount > 0 && !chicks.empty()) ServeQueue(dt);
    // Runs with an empty queue as well, since the rider leaves the queue before the platform goes
    // back.
    if (platActive) MovePlatform(dt);
}

void elevatorTargetZoneScript::ServeQueue(float dt) {
    GameObject* first = chicks.front().get();
    if (!first || !plat) return;
    EnemyController* ec = first->GetComponent<EnemyController>();
    if (!platActive) {
        Transform& p = plat->transform();
        if (p.childCount() == 0) return;
        const Vector3 spot = p.GetChild(0)->position();
        Transform& c = first->transform();
        // The walk heads for the spot in three dimensions, but x alone decides: at x 2.05 for a
        // spot at 2.0 it boards, whatever its height.
        if (std::fabs(c.position().x - spot.x) > kBoardingReach) {
            c.SetPosition(Vector3::MoveTowards(c.position(), spot, kBoardingSpeed * dt));
            return;
        }
        Board(*first, ec);
        return;
    }
    if (enemyIn || doOnce) return;
    // Refilled to 25 s before MovePlatform() takes off the frame time, the wait does not run down;
    // after the thaw it becomes 1.4 s.
    if (ec && ec->iceCubeOnOff) {
        timeLeft = kFrozenWait;  // the platform waits while the ice holds
        return;
    }
    timeLeft = kStopWait;
    chicks.erase(chicks.begin());
    chickCount = static_cast<int>(chicks.size());
    doOnce = true;
    if (ec) ec->StopEnterElevator(false, gameObject());
}

void elevatorTargetZoneScript::Board(GameObject& chicken, EnemyController* ec) {
    // `true` keeps the world position, so the chicken does not jump; the platform then carries it.
    chicken.transform().SetParent(&plat->transform(), true);
    platUp = true;
    timeLeft = kStopWait;
    enemyIn = true;
    doOnce = false;
    if (ec) {
        ec->elevatorModeWaiting = false;
        ec->elevatorModeEntered = true;
    }
    PlaySound();
    platActive = true;
}

void elevatorTargetZoneScript::MovePlatform(float dt) {
    if (!plat || !platTop || !platBottom) return;
    Transform& p = plat->transform();
    const float y = p.position().y;
    if (platUp) {
        const Vector3 top = platTop->transform().position();
        // A lift running down mirrors the test: with `platTop` at y 1 and `platBottom` at y 6, it
        // rides while y > 1.
        const bool away = topToDown ? y > top.y : y < top.y;
        if (away) {
            p.SetPosition(Vector3::MoveTowards(p.position(), top, speed * dt));
            return;
        }
        PauseSound();
        // Lets ServeQueue() release the rider in the next frame, which starts the 1.4 s anew.
        enemyIn = false;
        timeLeft -= dt;
        if (timeLeft < 0) {
            PlaySound();
            platUp = false;
        }
        return;
    }
    const Vector3 bottom = platBottom->transform().position();
    const bool away = topToDown ? y < bottom.y : y > bottom.y;
    if (away) {
        p.SetPosition(Vector3::MoveTowards(p.position(), bottom, speed * dt));
        return;
    }
    PauseSound();
    platActive = false;
}

void elevatorTargetZoneScript::PlaySound() {
    if (AudioSource* a = elevAudSource.get(); a && a->isActiveAndEnabled()) a->Play();
}

void elevatorTargetZoneScript::PauseSound() {
    if (AudioSource* a = elevAudSource.get(); a && a->isPlaying()) a->Pause();
}

}  // namespace pb
