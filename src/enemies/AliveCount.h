#pragma once

namespace pb {

/// One hit target's share of a `Player` alive counter (aliveCountE1 … aliveCountE4). A pooled target
/// is created active and switched off at once by the pool, so its creation subtracts the one that
/// first activation adds; every later activation adds one, and each life takes it away at most once,
/// however many of its colliders meet the player's trigger or however many death paths run.
/// Holds a reference to a static counter; lives as a member of its target.
class AliveCount {
  public:
    explicit AliveCount(int& counter) : counter_(counter) {}

    /// When the target object is first created (before its first activation counts).
    void Created() { --counter_; }
    /// At every activation: one more alive, and this life may lower the counter once.
    void Activated() {
        ++counter_;
        counted_ = true;
    }
    /// At death or removal: one fewer alive, only the first time in this life. True if it lowered.
    bool Lower() {
        if (!counted_) return false;
        counted_ = false;
        --counter_;
        return true;
    }
    /// Whether this life still counts as alive in the counter.
    bool counted() const { return counted_; }

  private:
    int& counter_;
    bool counted_ = false;
};

}  // namespace pb
