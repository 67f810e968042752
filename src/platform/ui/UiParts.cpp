/*
 * Sorts an object's components into the UI roles they play, so that layout and drawing need not
 * search for them. Scan and RectOf ask KindOf for a set of role bits per component; KindOf tries a
 * small table and falls back to Classify, which runs the dynamic_casts once per concrete type.
 * Both caches are static and have no lock, so these calls must not run on two threads at once.
 */
#include "platform/ui/UiParts.h"

#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"

namespace pb {

namespace {

// Separate bits, so one type can have several roles.
enum Kind : unsigned {
    kRect = 1,
    kCanvas = 2,
    kLayout = 4,
    kSafeArea = 8,
    kMask = 16,
    kGroup = 32,
    kGraphic = 64,
};

unsigned Classify(const Component& c);

// The layout pass asks for every component of every UI object each time it runs, so the answers
// sit in a small table indexed by the type's address, in front of the full map.
unsigned KindOf(const Component& c) {
    struct Slot {
        const std::type_info* type = nullptr;
        unsigned kind = 0;
    };
    static std::array<Slot, 256> recent;
    const std::type_info* type = &typeid(c);
    // The mask works only while the table size is a power of two. Address 0x1230 shifts to 0x123
    // and lands in slot 0x23.
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & (recent.size() - 1)];
    // Two types may share a slot; the newer replaces the older, which costs a map lookup but never
    // gives a wrong kind.
    if (slot.type != type) slot = {type, Classify(c)};
    return slot.kind;
}

unsigned Classify(const Component& c) {
    static std::unordered_map<const std::type_info*, unsigned> kinds;
    const std::type_info* type = &typeid(c);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    unsigned k = 0;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRect;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas;
    if (dynamic_cast<const LayoutGroup*>(&c)) k |= kLayout;
    if (dynamic_cast<const SafeArea*>(&c)) k |= kSafeArea;
    if (dynamic_cast<const RectMask*>(&c)) k |= kMask;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= kGroup;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic;
    // A result of 0 is stored as well, so non-UI types are cast only once too.
    kinds.emplace(type, k);
    return k;
}

}  // namespace

void UiParts::Scan(const GameObject& go) {
    // Everything is reset, so one UiParts can be reused for object after object.
    rect = nullptr;
    canvas = nullptr;
    layout = nullptr;
    safeArea = nullptr;
    mask = nullptr;
    groups.clear();
    graphics.clear();
    for (const auto& owned : go.components()) {
        Component* c = owned.get();
        const unsigned k = KindOf(*c);
        if (!k) continue;
        // Taken before the isLive test, so a RectTransform counts even when it is not live.
        if (k & kRect) {
            if (!rect) rect = static_cast<RectTransform*>(c);
            continue;
        }
        if (!c->isLive()) continue;
        // Single roles keep the first live component; groups and graphics collect all live ones in
        // component order.
        if ((k & kCanvas) && !canvas) canvas = static_cast<Canvas*>(c);
        if ((k & kLayout) && !layout) layout = static_cast<LayoutGroup*>(c);
        if ((k & kSafeArea) && !safeArea) safeArea = static_cast<SafeArea*>(c);
        if ((k & kMask) && !mask) mask = static_cast<RectMask*>(c);
        if (k & kGroup) groups.push_back(static_cast<CanvasGroup*>(c));
        if (k & kGraphic) graphics.push_back(static_cast<Graphic*>(c));
    }
}

RectTransform* UiParts::RectOf(const GameObject& go) {
    for (const auto& owned : go.components())
        if (KindOf(*owned) & kRect) return static_cast<RectTransform*>(owned.get());
    return nullptr;
}

}  // namespace pb
