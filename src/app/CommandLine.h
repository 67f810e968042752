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
    bool realtime = false;   ///< --realtime: headless frames keep to real time even with --bot or --frames
    std::string script;      ///< --script FILE
    std::string dataDir;     ///< --data-dir DIR
    std::string scene;       ///< --scene NAME (otherwise the launch scene)
    std::string screenshot;  ///< --screenshot FILE (render one frame and exit)
    std::optional<std::uint64_t> seed;
    std::optional<long long> frames;  ///< --frames N: stop after N frames
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    /// The --help text.
    static std::string Usage();
};

}  // namespace pb
