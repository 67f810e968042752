/*
 * Forwards each call to the current engine's generator, or to one shared fallback when there is no
 * engine. The choice is made anew on every call, so a seed set before an engine exists goes to the
 * fallback and does not carry over.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace pb {

namespace {
Rng& R() {
    static Rng fallback;
    Engine* e = Engine::Current();
    return e ? e->rng() : fallback;
}
}  // namespace

int Random::Range(int lo, int hi) {
    return R().Range(lo, hi);
}
float Random::Range(float lo, float hi) {
    return R().Range(lo, hi);
}
int Random::Index(int n) {
    return R().Index(n);
}
float Random::value() {
    return R().Value();
}
Vector3 Random::insideUnitSphere() {
    return R().InsideUnitSphere();
}
Vector3 Random::onUnitSphere() {
    return R().OnUnitSphere();
}
Vector2 Random::insideUnitCircle() {
    return R().InsideUnitCircle();
}
Quaternion Random::rotation() {
    return R().Rotation();
}
void Random::InitState(unsigned long long seed) {
    R().Seed(seed);
}

}  // namespace pb
