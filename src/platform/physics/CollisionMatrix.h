#pragma once
#include <array>
#include <cstdint>

namespace pb {

/// Which pairs of object layers (0..31) touch: contacts and trigger overlaps happen only between
/// colliders whose layers collide. Symmetric; every pair collides until told otherwise. Queries
/// (rays, overlaps) use their own layer masks and ignore this table.
class CollisionMatrix {
  public:
    /// Every pair collides.
    CollisionMatrix() { rows_.fill(0xFFFFFFFFu); }

    /// Whether layers a and b collide (out-of-range layers never do).
    bool Collides(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (rows_[static_cast<std::size_t>(a)] >> b & 1u);
    }
    /// Whether any layer in mask a collides with any layer in mask b.
    bool AnyCollide(std::uint32_t a, std::uint32_t b) const {
        for (int i = 0; a != 0 && i < 32; ++i, a >>= 1)
            if ((a & 1u) && (rows_[static_cast<std::size_t>(i)] & b)) return true;
        return false;
    }
    /// Mask of the layers that collide with `layer`.
    std::uint32_t Row(int layer) const {
        return layer >= 0 && layer < 32 ? rows_[static_cast<std::size_t>(layer)] : 0u;
    }
    /// Sets whether a and b collide (both directions); out-of-range layers are ignored.
    void Set(int a, int b, bool collide) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return;
        auto& ra = rows_[static_cast<std::size_t>(a)];
        auto& rb = rows_[static_cast<std::size_t>(b)];
        if (collide) {
            ra |= 1u << b;
            rb |= 1u << a;
        } else {
            ra &= ~(1u << b);
            rb &= ~(1u << a);
        }
    }

  private:
    std::array<std::uint32_t, 32> rows_;
};

}  // namespace pb
