#include "support/TestWorld.h"

#include <atomic>
#include <unistd.h>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/SharedStatics.h"
#include "platform/core/SceneLoader.h"
#include "platform/storage/DataFolder.h"

namespace pb::test {

namespace {
std::filesystem::path NewTempDir() {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("pbtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

TestWorld::TestWorld(std::uint64_t seed) : dataDir_(NewTempDir()) {
    GameSetup::RegisterAll();
    DataFolder::Set(dataDir_);
    Log::SetEcho(false);
    Log::Clear();
    EngineOptions options;
    options.seed = seed;
    options.headless = true;
    engine_ = std::make_unique<Engine>(options);
    GameSetup::Attach(*engine_);
    // A fresh world is a fresh scene: the statics the game shares start over, as at a scene load.
    SharedStatics::ResetAll();
}

TestWorld::~TestWorld() {
    engine_.reset();
    DataFolder::Set({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void TestWorld::Seconds(float seconds) {
    const double end = engine_->clock().time + seconds;
    // Bounded so a time scale of 0 cannot hang a test.
    for (int i = 0; i < 1000000 && engine_->clock().time + 1e-9 < end; ++i)
        engine_->Step(Engine::kHeadlessFrame);
}

std::vector<std::string> TestWorld::TakeLog() {
    return Log::TakeNew();
}

bool TestWorld::LoadScene(const std::string& name) {
    return SceneLoader::LoadNow(*engine_, name);
}

}  // namespace pb::test
