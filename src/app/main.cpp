// The plumeblast program: the window build, or headless with the automation console.
#include <iostream>

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/FrameLoop.h"
#include "app/GameSetup.h"
#include "app/WindowRunner.h"
#include "platform/core/BuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/render/UiCamera.h"
#include "platform/storage/DataFolder.h"

int main(int argc, char** argv) {
    pb::CommandLine cl = pb::CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (cl.help) {
        std::cout << pb::CommandLine::Usage();
        return 0;
    }
    if (!cl.error.empty()) {
        std::cerr << "plumeblast: " << cl.error << "\n\n" << pb::CommandLine::Usage();
        return 2;
    }
    pb::GameSetup::RegisterAll();
    if (cl.validateAssets) {
        auto problems = pb::SceneLoader::ValidateAll();
        for (auto& p : problems)
            std::cout << p << '\n';
        std::cout << (problems.empty() ? "assets: no problems\n"
                                       : "assets: " + std::to_string(problems.size()) + " problem(s)\n");
        return problems.empty() ? 0 : 1;
    }
    if (!cl.dataDir.empty()) pb::DataFolder::Set(cl.dataDir);

    const bool automated = cl.console || !cl.script.empty();
    // Scripts and the console answer in JSON on stdout; the log goes to stderr and to `log`.
    pb::Log::SetEcho(!automated || std::getenv("PB_LOG_ECHO") != nullptr);

    if (!cl.headless) return pb::WindowRunner::Run(cl);
    if (!cl.screenshot.empty()) {
        std::cerr << "plumeblast: --screenshot needs the renderer; leave out --headless\n";
        return 2;
    }

    pb::EngineOptions options;
    options.headless = true;
    options.seed = cl.seed.value_or(1);
    pb::Engine engine(options);
    // No window: --window still sets the screen the layout and the camera use.
    if (cl.windowWidth > 0) pb::Screen::SetSize(cl.windowWidth, cl.windowHeight);
    pb::GameSetup::Attach(engine);
    pb::UiCamera::Connect(engine);
    // The console begins the input frames of the frames it steps; otherwise the bot does.
    const pb::Bot* bot = cl.bot ? &pb::Bot::Attach(engine, !automated, cl.botLevels) : nullptr;

    if (automated) return pb::WindowRunner::RunConsole(engine, cl, {}, nullptr);

    if (!pb::SceneLoader::LoadNow(engine, pb::GameSetup::StartScene(cl.scene))) return 1;
    pb::FrameLoop::Options loop;
    loop.frames = cl.frames;
    loop.stopOnSignal = true;
    // With the bot the run ends with the round, and it runs as fast as the machine allows; so does a
    // run of a set number of frames. --realtime keeps either to 60 frames a second.
    const bool paced = cl.realtime || (!cl.frames && !bot);
    loop.pace = [paced] { return paced ? 60 : 0; };
    loop.stop = [bot] { return bot && bot->finished(); };
    pb::FrameLoop(engine, std::move(loop)).Run();
    return 0;
}
