#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace pb {

template <class T>
class Reflect;
class Text;
struct Entries;

/// The dispatcher scene's behaviour: when the scene starts it reads the save record and loads the
/// level scene that is due (LevelRoute::ForDispatch): the level chosen on the map, else the one the
/// progress calls for. A record that names no level leaves the scene on screen with a notice that
/// says why and a button that plays level 1.
class MainScene : public Behaviour {
  public:
    /// The "Loading…" look, hidden when the notice shows.
    Ref<GameObject> loading;
    /// The notice shown when the record names no level (hidden in the scene file).
    Ref<GameObject> notice;
    /// Its message.
    Ref<Text> noticeText;

    /// Dispatches.
    void Start() override;

    /// Clears the level-scene flags (`dummyLvlSelect` 1 becomes 2), saves, then sets the due level's
    /// fields, saves and asks for its scene. Returns that scene, or "" when the record names none
    /// (the notice is shown).
    std::string Dispatch();
    /// The notice's button: map level 1, as if chosen on the map.
    void PlayLevelOne();

    /// What the notice says about a record whose fields name no level.
    static std::string NoLevelMessage(const Entries& e);

    static void Fields(Reflect<MainScene>& r);
};

}  // namespace pb
