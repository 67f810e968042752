/*
 * Turns the door events of train 2 into chickens and a departure. The opening event lets the
 * chickens out and starts a timer that triggers the closing animation; the closing event then
 * tells the railway to move the train off its stop. Door points, landing points and the direction
 * of travel are all read from the railway object, which is looked up again whenever the link is
 * empty.
 */
#include "enemies/trainChickSpawner.h"

#include <string>
#include <utility>

#include "enemies/EnemyController.h"
#include "enemies/EnemyLookup.h"
#include "enemies/trainController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "round/GameNames.h"
#include "round/ObjectPooler.h"
#include "round/RoundContext.h"

namespace pb {

void trainChickSpawner::Fields(Reflect<trainChickSpawner>& r) {
    r.Field("spawn", &trainChickSpawner::spawn)
        .Field("point", &trainChickSpawner::point)
        .Field("tc", &trainChickSpawner::tc)
        .Field("spawned", &trainChickSpawner::spawned)
        .Method("EventTrigDoorsOpening", &trainChickSpawner::EventTrigDoorsOpening)
        .Method("EventTrigDoorsClosing", &trainChickSpawner::EventTrigDoorsClosing)
        .Method("SpawnChicks", &trainChickSpawner::SpawnChicks);
}

void trainChickSpawner::Awake() {
    Railway();
}

trainController* trainChickSpawner::Railway() {
    // The lookup is retried on each call while `tc` is empty, so a railway that appears after
    // Awake is still found. Callers must handle null.
    if (!tc)
        if (GameObject* control = GameObject::FindWithTag(names::tag::kTrainControl))
            tc = control->GetComponent<trainController>();
    if (!tc)
        EnemyLookup::WarnOnce("trainChickSpawner: no trainController on an object tagged \"trainControl\"");
    return tc.get();
}

void trainChickSpawner::EventTrigDoorsOpening() {
    trainController* railway = Railway();
    // A missing railway also takes this branch, but SpawnChicks then returns at once. The timer
    // below runs in menu mode too, because the train leaves its stop only through the closing
    // doors' event.
    if (!(railway && railway->menuMode)) SpawnChicks();
    Invoke(
        [this] {
            trainController* r = Railway();
            if (!r) return;
            if (r->trainAnim) r->trainAnim->SetTrigger("close");
            if (AudioSource* source = r->train2Source.get()) {
                // Undoes the lowered pitch that TriggerChickDrop(true) set for the opening doors.
                source->pitch = 1;
                source->Play();
            }
        },
        kDoorsOpenSeconds);
}

void trainChickSpawner::EventTrigDoorsClosing() {
    if (trainController* railway = Railway()) railway->TriggerChickDrop(false);
}

void trainChickSpawner::Shuffle(std::vector<Ref<GameObject>>& points) {
    const int n = static_cast<int>(points.size());
    // An empty list skips the loop, so no index is drawn for it.
    for (int j = 0; j < n; ++j)
        std::swap(points[j], points[Random::Range(0, n - 1)]);
}

void trainChickSpawner::SpawnChicks() {
    trainController* railway = Railway();
    if (!railway) return;
    Shuffle(railway->LBPoints);
    Shuffle(railway->LFPoints);
    Shuffle(railway->RBPoints);
    Shuffle(railway->RFPoints);
    const bool back = railway->backwards;
    const auto& firstDoors = back ? railway->FSPoints : railway->BSPoints;
    const auto& secondDoors = back ? railway->BSPoints : railway->FSPoints;
    const auto& firstLandings = back ? railway->RFPoints : railway->LFPoints;
    const auto& secondLandings = back ? railway->RBPoints : railway->LBPoints;
    const auto at = [](const std::vector<Ref<GameObject>>& list, int i) -> GameObject* {
        return i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
    };
    // The first three use the first doors, the other three the second: k = 4 gives i = 1, the
    // second entry of secondDoors and secondLandings. Only the landings were shuffled; the doors
    // keep their order. An index past the end of a list yields null, and LetOut skips that
    // chicken.
    for (int k = 0; k < kChickensPerStop; ++k) {
        const bool first = k < 3;
        const int i = first ? k : k - 3;
        LetOut(at(first ? firstDoors : secondDoors, i), at(first ? firstLandings : secondLandings, i));
        ++spawned;
    }
}

void trainChickSpawner::LetOut(GameObject* launch, GameObject* landing) {
    spawn = launch;
    point = landing;
    if (!launch || !landing) {
        EnemyLookup::WarnOnce("trainChickSpawner on " + gameObject()->Path() +
                              ": a door or landing point is missing; that chicken stays in the train");
        return;
    }
    ObjectPooler* pool = RoundContext::pool();
    GameObject* chicken = pool ? pool->GetPooledObject(names::pool::kEnemy) : nullptr;
    if (!chicken) return;  // the pool is empty: this one is skipped, the others still come out
    auto* ec = chicken->GetComponent<EnemyController>();
    if (!ec) {
        EnemyLookup::WarnOnce("trainChickSpawner: the pooled \"Enemy\" has no EnemyController");
        return;
    }
    // Landing point, mode and position are all set before SetActive, so code that runs on
    // activation already sees them.
    ec->jumpPoint = landing;
    ec->trainMode = true;
    const Transform& from = launch->transform();
    chicken->transform().SetPositionAndRotation(from.position(), from.rotation());
    chicken->SetActive(true);
    ec->TrainChickMode();
}

}  // namespace pb
