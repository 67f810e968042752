#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pb {

/// The program's options, parsed from argv. Unknown or malformed options are reported in
/// `error` and the program exits with a usage message.
struct CommandLine {
    bool headless = false;
    bool console = false;
    bool validateAssets = false;
    bool help = false;
    bool bot = false;
    int botLevels = 1;        ///< --bot-levels N: won rounds the bot plays in a row (through continue)
    bool realtime = false;    ///< --realtime: headless frames keep to real time even with --bot or --frames
    bool fullscreen = false;  ///< --fullscreen: open the window desktop-sized and borderless
    std::string script;       ///< --script FILE
    std::string dataDir;      ///< --data-dir DIR
    std::string scene;        ///< --scene NAME (otherwise the launch scene)
    std::string screenshot;   ///< --screenshot FILE (render one frame and exit)
    std::optional<std::uint64_t> seed;
    std::optional<long long> frames;  ///< --frames N: stop after N frames
    int windowWidth = 0;              ///< --window WxH: the window's width in pixels (0: the default size)
    int windowHeight = 0;             ///< --window WxH: its height in pixels
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    /// Reads "WxH" ("1280x720"; an upper-case X too) into `width` and `height`; false (and both left
    /// alone) unless each is a whole number from kMinWindowSide to kMaxWindowSide.
    static bool ParseWindowSize(const std::string& text, int& width, int& height);
    /// The smallest window side --window accepts, in pixels.
    static constexpr int kMinWindowSide = 160;
    /// The largest window side --window accepts, in pixels.
    static constexpr int kMaxWindowSide = 16384;
    /// The --help text.
    static std::string Usage();
};

}  // namespace pb
