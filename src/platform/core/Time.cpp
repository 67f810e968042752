/*
 * Answers time queries from the current engine's clock, looked up afresh on each call. With no
 * engine running, times and the frame count read 0 and the scale reads 1, while the fixed step is
 * a constant and needs no engine.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace pb {

namespace {
Clock* C() {
    Engine* e = Engine::Current();
    return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    Clock* c = C();
    if (!c) return 0;
    return c->inFixedStep ? static_cast<float>(Clock::kFixedStep) : c->deltaTime;
}
float Time::unscaledDeltaTime() {
    return C() ? C()->unscaledDeltaTime : 0;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Clock::kFixedStep);
}
float Time::time() {
    // A float gets coarse as time grows: past 65536 seconds neighbouring values lie 1/128 s apart,
    // so long-running sums should use timeAsDouble.
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    Clock* c = C();
    if (!c) return 0;
    return c->inFixedStep ? c->fixedTime : c->time;
}
float Time::unscaledTime() {
    return C() ? static_cast<float>(C()->unscaledTime) : 0;
}
float Time::timeScale() {
    return C() ? C()->timeScale : 1;
}
void Time::SetTimeScale(float scale) {
    // Without an engine the new scale is dropped, not remembered. With one, 250 is stored as 100
    // and -1 as 0.
    if (Clock* c = C()) c->timeScale = std::clamp(scale, 0.0f, 100.0f);
}
std::uint64_t Time::frameCount() {
    return C() ? C()->frameCount : 0;
}

}  // namespace pb
