#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace pb {

/// The class-wide (static) fields the game's classes share across objects — the gun's heat, the round's
/// coins, the chicken counters — by name ("OverheatBar.heat"), with the value each starts a scene with.
/// Each game folder registers its own in its registration function; the engine puts them all back to their
/// start values when a scene loads (after the old scene is gone, before the new one's objects wake), and
/// the automation console reads and sets them. Registering a name again replaces the entry.
class SharedStatics {
  public:
    /// One registered static: where it lives, what it holds, and how it goes back to its start value.
    struct Entry {
        std::string name;  ///< "Class.field"
        FieldKind kind = FieldKind::Int;
        void* address = nullptr;  ///< the static itself (lives for the whole program)
        std::function<void()> reset;
        /// A reflected field description for reading and writing it as JSON (its address ignores the owner).
        FieldInfo Field() const;
    };

    /// Registers a static bool, int, float or double under "Class.field" with the value it starts each
    /// scene with.
    template <class T>
    static void Add(const std::string& name, T* address, T start) {
        static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                          std::is_same_v<T, double>,
                      "a shared static is a bool, an int, a float or a double");
        constexpr FieldKind kind = std::is_same_v<T, bool>    ? FieldKind::Bool
                                   : std::is_same_v<T, int>   ? FieldKind::Int
                                   : std::is_same_v<T, float> ? FieldKind::Float
                                                              : FieldKind::Double;
        Put(name, kind, address, [address, start] { *address = start; });
    }

    /// The entry named `name`, or nullptr.
    static const Entry* Find(std::string_view name);
    /// Every entry, sorted by name.
    static std::vector<const Entry*> All();
    /// Puts every static back to its start value.
    static void ResetAll();

  private:
    static void Put(const std::string& name, FieldKind kind, void* address, std::function<void()> reset);
};

}  // namespace pb
