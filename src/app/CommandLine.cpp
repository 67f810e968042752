#include "app/CommandLine.h"

#include <charconv>

namespace pb {

namespace {
template <class T>
bool Number(const std::string& text, T& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                if (c.error.empty()) c.error = a + " needs " + what;
                return {};
            }
            return args[++i];
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--console") {
            c.console = true;
        } else if (a == "--validate-assets") {
            c.validateAssets = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--bot") {
            c.bot = true;
        } else if (a == "--realtime") {
            c.realtime = true;
        } else if (a == "--script") {
            c.script = value("a file");
        } else if (a == "--data-dir") {
            c.dataDir = value("a folder");
        } else if (a == "--scene") {
            c.scene = value("a scene name");
        } else if (a == "--screenshot") {
            c.screenshot = value("a file name");
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            std::string v = value("a number");
            if (!v.empty() && !Number(v, s) && c.error.empty())
                c.error = "--seed needs a whole number, got " + v;
            c.seed = s;
        } else if (a == "--frames") {
            long long n = 0;
            std::string v = value("a number");
            if (!v.empty() && (!Number(v, n) || n < 0) && c.error.empty())
                c.error = "--frames needs a whole number ≥ 0, got " + v;
            c.frames = n;
        } else if (c.error.empty()) {
            c.error = "unknown option " + a;
        }
    }
    if (c.console && !c.script.empty() && c.error.empty())
        c.error = "--console and --script cannot be combined";
    if (c.realtime && !c.headless && c.error.empty())
        c.error = "--realtime is for --headless runs (the window always keeps to real time)";
    return c;
}

std::string CommandLine::Usage() {
    return "Usage: plumeblast [options]\n"
           "  --headless          no window and no sound; fixed 1/60 s frames, 60 a second of real time\n"
           "                      (as fast as the machine allows with --bot or --frames)\n"
           "  --realtime          with --headless: keep to 60 frames a second even with --bot or --frames\n"
           "  --console           read automation commands from standard input (one JSON answer per line)\n"
           "  --script FILE       run automation commands from FILE, then exit\n"
           "  --scene NAME        start in this scene instead of the launch scene\n"
           "  --data-dir DIR      keep the save record and preferences in DIR\n"
           "                      (default: $PLUMEBLAST_DATA_DIR, else $XDG_DATA_HOME/plumeblast,\n"
           "                      else ~/.local/share/plumeblast)\n"
           "  --seed N            seed the random generator (default 1 in headless mode)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   render the first frames and save a PNG, then exit\n"
           "  --bot               let the bot play (aims and fires like a player)\n"
           "  --validate-assets   check every scene and template file, list each problem, exit\n"
           "  --help              show this text\n";
}

}  // namespace pb
