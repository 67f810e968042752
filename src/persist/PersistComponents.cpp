/*
 * Ties each persistence behaviour to a string name in ComponentRegistry; the names match the class
 * names exactly, including their lower-case initials.
 */
#include "persist/PersistComponents.h"

#include "persist/OnceLaunchedScene.h"
#include "persist/dontDestroy.h"
#include "persist/transferPrefs.h"
#include "platform/core/ComponentRegistry.h"

namespace pb {

void RegisterPersistComponents() {
    ComponentRegistry::Add<OnceLaunchedScene>("OnceLaunchedScene");
    ComponentRegistry::Add<transferPrefs>("transferPrefs");
    ComponentRegistry::Add<dontDestroy>("dontDestroy");
}

}  // namespace pb
