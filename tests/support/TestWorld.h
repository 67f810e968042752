#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace pb::test {

/// The harness every test builds on: a headless engine with a seeded random generator, a fresh
/// temporary data folder (removed afterwards) and a captured development log.
class TestWorld {
  public:
    explicit TestWorld(std::uint64_t seed = 1);
    ~TestWorld();

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n) { engine_->StepFrames(n); }
    /// Runs frames until `seconds` of game time have passed (at the current time scale).
    void Seconds(float seconds);
    /// Log lines written since the world was made (or since the last call to TakeLog).
    std::vector<std::string> TakeLog();
    /// Loads a scene from the project's assets now; false (and the log says why) on failure.
    bool LoadScene(const std::string& name);

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace pb::test
