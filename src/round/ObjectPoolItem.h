#pragma once
#include "platform/core/AssetRef.h"
#include "platform/core/Reflect.h"
#include "platform/core/Template.h"

namespace pb {

/// One entry of the pool: a template, how many copies to make at set-up, and whether more may
/// be made on demand.
struct ObjectPoolItem {
    AssetRef<Template> objectToPool;
    int amountToPool = 0;
    bool shouldExpand = true;

    static void Fields(Reflect<ObjectPoolItem>& r) {
        r.Field("objectToPool", &ObjectPoolItem::objectToPool)
            .Field("amountToPool", &ObjectPoolItem::amountToPool)
            .Field("shouldExpand", &ObjectPoolItem::shouldExpand);
    }
};

}  // namespace pb
