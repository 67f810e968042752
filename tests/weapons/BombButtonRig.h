#pragma once
// The parts a bomb button's tests share: the button object with its ring, counter and click
// source, the refusal clip linked, and a look at whether the refusal is playing.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace pb::test {

/// A bomb button of type `T` (chiBombScript, freezeBombScript) on a new object `name`, with its ring
/// (`ButtonImg`), counter (`countText`) and click source (`click`, playing "refuse").
template <class T>
T* AddBombButton(const char* name) {
    GameObject* b = GameObject::Create(name);
    auto* click = b->AddComponent<AudioSource>();
    click->playOnAwake = false;
    T* button = b->AddComponent<T>();
    button->ButtonImg = GameObject::Create("Fill", &b->transform())->AddComponent<Image>();
    button->countText = GameObject::Create("Count", &b->transform())->AddComponent<Text>();
    button->click = click;
    button->refuseSound.Set("refuse");
    return button;
}

/// Whether the refusal click is playing now.
inline bool RefusalPlaying() {
    return Engine::Current()->System<AudioSystem>().IsPlaying("refuse");
}

}  // namespace pb::test
