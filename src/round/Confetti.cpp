/*
 * Remembers the scene's name at each activation and compares it on every update, switching the
 * object off once they differ.
 */
#include "round/Confetti.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace pb {

void Confetti::OnEnable() {
    if (const Engine* e = Engine::Current()) shownIn_ = e->sceneName();
}

void Confetti::Update() {
    const Engine* e = Engine::Current();
    if (e && e->sceneName() != shownIn_) gameObject()->SetActive(false);
}

}  // namespace pb
