/*
 * Turns the program's arguments into a CommandLine value in one left-to-right pass, then checks
 * which options may go together. Nothing here prints, exits or throws on a bad option: the first
 * problem found is kept as text in `error`, and parsing carries on without replacing it. The other
 * fields may then be half filled, so callers need to look at `error` before relying on them.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string>

namespace pb {

namespace {
// Succeeds only when the number uses up the whole text: "12a" stops at the "a" and fails, as do an
// empty text, a leading space or a "+". `out` may already hold 12 after such a failure, so use it
// only on true.
template <class T>
bool Number(const std::string& text, T& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}
}  // namespace

// Splits at the first x, so "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3", which
// is not a number. Both sides are parsed into locals and written out only once both pass, which
// keeps the caller's values intact on failure.
bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!Number(text.substr(0, x), w) || !Number(text.substr(x + 1), h)) return false;
    const auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    if (!fits(w) || !fits(h)) return false;
    width = w;
    height = h;
    return true;
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the current option's value and moves `i` past it, so the loop does not read the
        // value as an option. A following "--" argument counts as a missing value and stays in
        // place to be parsed in its own right. A single dash is let through, so "--frames -5"
        // reaches the range check below. After reporting a missing value it returns an empty
        // string, which is why callers test for that before complaining again.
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
        } else if (a == "--bot-levels") {
            // Asking for a number of levels also turns the bot on, so "--bot" need not be given
            // too.
            c.bot = true;
            int n = 0;
            std::string v = value("a number of levels (1-10)");
            if (!v.empty() && (!Number(v, n) || n < 1 || n > 10) && c.error.empty())
                c.error = "--bot-levels needs a number of levels from 1 to 10, got " + v;
            else if (!v.empty())
                c.botLevels = n;
        } else if (a == "--realtime") {
            c.realtime = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--window") {
            std::string v = value("a size WxH (e.g. 1280x720)");
            if (!v.empty() && !ParseWindowSize(v, c.windowWidth, c.windowHeight) && c.error.empty())
                c.error = "--window needs a size WxH (e.g. 1280x720), each side " +
                          std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide) +
                          " pixels, got " + v;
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
            // The target is unsigned, so "-1" is refused here instead of wrapping round to a huge
            // seed.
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
            // Stray words that are no option's value end up here as well.
            c.error = "unknown option " + a;
        }
    }
    // The combinations are checked after the loop so that the order of the options does not
    // matter.
    if (c.console && !c.script.empty() && c.error.empty())
        c.error = "--console and --script cannot be combined";
    if (c.fullscreen && c.headless && c.error.empty())
        c.error = "--fullscreen needs the window (leave out --headless)";
    if (c.realtime && !c.headless && c.error.empty())
        c.error = "--realtime is for --headless runs (the window always keeps to real time)";
    return c;
}

// The defaults in this text are written by hand, so a changed default has to be changed here too.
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
           "  --window WxH        the window's size in pixels (default 1280x720), also off screen\n"
           "                      (SDL_VIDEODRIVER=offscreen) and for the layout of --headless runs\n"
           "  --fullscreen        open the window desktop-sized and borderless (F11 toggles it)\n"
           "  --bot               let the bot play (aims and fires like a player)\n"
           "  --bot-levels N      the bot plays N won levels in a row, pressing continue after each\n"
           "  --validate-assets   check every scene and template file, list each problem, exit\n"
           "  --help              show this text\n";
}

}  // namespace pb
