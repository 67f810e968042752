/*
 * Puts ShopScript into the component registry under its own class name.
 */
#include "shop/ShopComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "shop/ShopScript.h"

namespace pb {

void RegisterShopComponents() {
    ComponentRegistry::Add<ShopScript>("ShopScript");
}

}  // namespace pb
