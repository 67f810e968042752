#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "round/ObjectPoolItem.h"

namespace pb {

/// The scene's pool of ready-made inactive copies (chickens, coins, effects, arrows, grenades,
/// bullet impacts), handed out by tag. A copy is free exactly when it is inactive in the scene;
/// callers place and activate what they get, and copies deactivate themselves when done.
class ObjectPooler : public Behaviour {
  public:
    /// The scene's pool (set when the pooler wakes and again at its set-up); empty when none.
    static Ref<ObjectPooler> SharedInstance;

    std::vector<ObjectPoolItem> itemsToPool;
    std::vector<Ref<GameObject>> pooledObjects;
    std::vector<ObjectPoolItem> bulletsToPool;  ///< entry 0 is the bullet impact template
    std::vector<Ref<GameObject>> pooledBullets;

    void Awake() override;
    void Start() override;

    /// The oldest free copy with this tag (inactive; the caller activates it). With none free,
    /// a new copy from the first expandable entry whose template has the tag; else nullptr.
    GameObject* GetPooledObject(const std::string& tag);
    /// Refills the bullet list for weapon `wep` (0 machine gun: 12 upgraded, else 8; 1 sniper: 4;
    /// 2 shotgun: 24; anything else: none).
    void WeaponBullets(bool upgraded, int wep);
    /// The first free bullet copy, or nullptr (the list never grows).
    GameObject* GetPooledBullets();

    static void Fields(Reflect<ObjectPooler>& r);

  private:
    /// Makes one inactive copy of an entry's template; nullptr if it has none or it is broken.
    GameObject* MakeCopy(const ObjectPoolItem& item);
    /// The tag a template's root object carries.
    static std::string TemplateTag(const ObjectPoolItem& item);
};

}  // namespace pb
