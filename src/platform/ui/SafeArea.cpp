/*
 * Registers both axis switches with reflection, under their own field names.
 */
#include "platform/ui/SafeArea.h"

namespace pb {

void SafeArea::Fields(Reflect<SafeArea>& r) {
    r.Field("conformX", &SafeArea::conformX).Field("conformY", &SafeArea::conformY);
}

}  // namespace pb
