/*
 * Makes inactive copies of templates ahead of time and lends them out without recording who holds
 * one: a copy counts as taken while it is active. A caller must therefore activate what it gets
 * before asking again, or the same copy is handed out twice. Bullet impacts have a separate list,
 * rebuilt by WeaponBullets for the weapon in use and searched by GetPooledBullets.
 */
#include "round/ObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "round/PooledBullet.h"

namespace pb {

Ref<ObjectPooler> ObjectPooler::SharedInstance;

void ObjectPooler::Fields(Reflect<ObjectPooler>& r) {
    r.Field("itemsToPool", &ObjectPooler::itemsToPool)
        .Field("pooledObjects", &ObjectPooler::pooledObjects)
        .Field("bulletsToPool", &ObjectPooler::bulletsToPool)
        .Field("pooledBullets", &ObjectPooler::pooledBullets)
        .Method("WeaponBullets", &ObjectPooler::WeaponBullets);
}

void ObjectPooler::Awake() {
    SharedInstance = this;
}

void ObjectPooler::Start() {
    SharedInstance = this;
    pooledObjects.clear();
    for (const ObjectPoolItem& item : itemsToPool)
        for (int i = 0; i < item.amountToPool; ++i)
            if (GameObject* copy = MakeCopy(item)) pooledObjects.emplace_back(copy);
}

GameObject* ObjectPooler::MakeCopy(const ObjectPoolItem& item) {
    if (!item.objectToPool) return nullptr;
    GameObject* copy = SceneLoader::Instantiate(*item.objectToPool.get());
    if (!copy) return nullptr;
    // Inactive means free, so a copy left active here would count as taken from the start.
    copy->SetActive(false);
    return copy;
}

std::string ObjectPooler::TemplateTag(const ObjectPoolItem& item) {
    if (!item.objectToPool) return {};
    return item.objectToPool->rootTag();
}

GameObject* ObjectPooler::GetPooledObject(const std::string& tag) {
    for (auto& ref : pooledObjects) {
        GameObject* go = ref.get();
        if (go && !go->activeInHierarchy() && go->tag == tag) return go;
    }
    for (const ObjectPoolItem& item : itemsToPool) {
        // Only the first matching entry is tried; if its copy fails, the result is nullptr even
        // when a later entry has the same tag.
        if (!item.shouldExpand || TemplateTag(item) != tag) continue;
        GameObject* copy = MakeCopy(item);
        if (copy) pooledObjects.emplace_back(copy);
        return copy;
    }
    return nullptr;
}

void ObjectPooler::WeaponBullets(bool upgraded, int wep) {
    pooledBullets.clear();
    int count = 0;
    if (wep == 0)
        count = upgraded ? 12 : 8;
    else if (wep == 1)
        count = 4;
    else if (wep == 2)
        count = 24;
    // Leaves before the template check, so a weapon without pooled bullets logs no error.
    if (count == 0) return;
    if (bulletsToPool.empty()) {
        Log::Error("ObjectPooler: bulletsToPool has no entry; the weapon shows no impacts");
        return;
    }
    ObjectPoolItem& entry = bulletsToPool[0];
    entry.amountToPool = count;
    for (int i = 0; i < count; ++i) {
        GameObject* copy = MakeCopy(entry);
        // A template that fails once is not tried again; the list just stays shorter than count.
        if (!copy) break;
        if (auto* bullet = copy->GetComponent<PooledBullet>()) bullet->BelongTo(wep, upgraded);
        pooledBullets.emplace_back(copy);
    }
}

GameObject* ObjectPooler::GetPooledBullets() {
    for (auto& ref : pooledBullets) {
        GameObject* go = ref.get();
        if (go && !go->activeInHierarchy()) return go;
    }
    return nullptr;
}

}  // namespace pb
