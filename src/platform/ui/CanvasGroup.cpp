/*
 * Lists the group's four settings for reflection under their own member names, with nothing
 * computed here.
 */
#include "platform/ui/CanvasGroup.h"

namespace pb {

void CanvasGroup::Fields(Reflect<CanvasGroup>& r) {
    r.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace pb
