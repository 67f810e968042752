/*
 * Checks that includes between the folders of a source tree follow the uses those folders declare.
 * Construction lists the folders directly under the root, parses each game folder's CMakeLists.txt
 * into a graph of uses, and records bad declarations and cycles at once. Problems() copies those
 * records, then scans the sources of each folder and tests every include against the closure that
 * Reachable() computes from the graph. Declarations are therefore fixed at construction, while
 * source files are read again on each Problems() call.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace pb::test {

namespace fs = std::filesystem;

namespace {

// These two folders declare no uses: the engine layer is reachable from every folder, and the
// program folder reaches them all.
constexpr const char* kEngine = "platform";
constexpr const char* kProgram = "app";

// Libraries only the engine layer may include.
const char* const kThirdParty[] = {"SDL",         "GL/",       "GLES",       "epoxy/", "AL/",
                                   "btBullet",    "Bullet",    "LinearMath", "Recast", "Detour",
                                   "DetourCrowd", "nlohmann/", "gif_lib",    "stb_"};

// A file that can't be opened yields an empty string, so a missing CMakeLists.txt ends up reported
// as a missing declaration.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "nothing" : out;
}

}  // namespace

LayeringCheck::LayeringCheck(fs::path srcRoot) : root_(std::move(srcRoot)) {
    for (const auto& entry : fs::directory_iterator(root_))
        if (entry.is_directory()) folders_.insert(entry.path().filename().string());
    // Must come after the loop above, because each declared use is looked up in the complete set
    // of folders.
    ReadUses();
}

void LayeringCheck::ReadUses() {
    // Group 1 is the library name and group 2 everything up to the closing parenthesis, line
    // breaks included: "pb_game_library(round USES persist)" gives "round" and " USES persist".
    static const std::regex call(R"(pb_game_library\s*\(\s*([A-Za-z0-9_]+)([^)]*)\))");
    for (const std::string& folder : folders_) {
        if (folder == kEngine || folder == kProgram) continue;
        const fs::path cmake = root_ / folder / "CMakeLists.txt";
        std::smatch m;
        const std::string text = ReadAll(cmake);
        if (!std::regex_search(text, m, call) || m[1] != folder) {
            declarationProblems_.push_back(folder + "/CMakeLists.txt: no pb_game_library(" + folder +
                                           " ...) declares what the folder uses");
            // Indexing alone creates an empty list, so the folder is still a node of the graph,
            // one without uses.
            uses_[folder];
            continue;
        }
        std::istringstream words(m[2].str());
        std::vector<std::string>& list = uses_[folder];
        bool afterUses = false;
        for (std::string w; words >> w;) {
            if (w == "USES") {
                afterUses = true;
                continue;
            }
            // Words ahead of USES are not folder names and are dropped.
            if (afterUses) list.push_back(w);
        }
        // A faulty name is reported but stays in the list, so later steps have to cope with uses
        // that have no entry of their own.
        for (const std::string& u : list)
            if (!folders_.count(u) || u == kEngine || u == kProgram)
                declarationProblems_.push_back(folder + "/CMakeLists.txt: uses \"" + u +
                                               "\", which is no game folder");
    }
    // A cycle of uses (the build refuses it too, since a folder can name only earlier ones).
    std::map<std::string, int> state;  // 1 on the path, 2 done
    // Depth-first search for cycles. It is a std::function because the lambda calls itself through
    // this name. A folder missing from state reads as 0, not yet visited.
    std::function<void(const std::string&, std::vector<std::string>&)> visit =
        [&](const std::string& f, std::vector<std::string>& path) {
            state[f] = 1;
            path.push_back(f);
            for (const std::string& u : uses_[f]) {
                // A use that is still on the current path closes a cycle. The message starts at
                // that folder, leaving out those that merely led there: path a, b, c with c using
                // b gives "b -> c -> b".
                if (state[u] == 1) {
                    std::string cycle;
                    for (auto it = std::find(path.begin(), path.end(), u); it != path.end(); ++it)
                        cycle += *it + " -> ";
                    declarationProblems_.push_back("the game folders use each other in a cycle: " + cycle +
                                                   u);
                } else if (state[u] == 0 && uses_.count(u)) {
                    visit(u, path);
                }
            }
            path.pop_back();
            // Done folders are not entered again, so a cycle that several folders lead to isn't
            // reported once for each of them.
            state[f] = 2;
        };
    for (const auto& [f, list] : uses_) {
        (void)list;
        std::vector<std::string> path;
        if (state[f] == 0) visit(f, path);
    }
}

// Worklist closure over the declared uses. The result doubles as the visited set: a name is queued
// only when its insertion is new, so the loop ends even if the uses form a cycle. If weapons uses
// round and round uses persist, weapons reaches itself, platform, round and persist.
std::set<std::string> LayeringCheck::Reachable(const std::string& folder) const {
    std::set<std::string> out{folder, kEngine};
    if (folder == kProgram) return folders_;
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        const std::string f = todo.back();
        todo.pop_back();
        auto it = uses_.find(f);
        // The engine folder and undeclared names have no entry and lead no further.
        if (it == uses_.end()) continue;
        for (const std::string& u : it->second)
            if (out.insert(u).second) todo.push_back(u);
    }
    return out;
}

void LayeringCheck::CheckFile(const fs::path& file, const std::string& folder,
                              std::vector<std::string>& problems) const {
    // The # must be the first non-blank character of the line, so an include behind // doesn't
    // match. Group 1 tells angle brackets from quotes, group 2 is the target.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::set<std::string> allowed = Reachable(folder);
    std::ifstream in(file);
    const std::string where = fs::relative(file, root_).generic_string();
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[2];
        if (m[1] == "<") {
            // For other folders the target is compared by prefix, so "stb_" covers every header
            // whose name starts that way.
            if (folder == kEngine) continue;
            for (const char* lib : kThirdParty)
                if (target.rfind(lib, 0) == 0)
                    problems.push_back(where + ":" + std::to_string(lineNo) + ": includes <" + target +
                                       ">; only the engine layer (platform/) includes third-party headers");
            continue;
        }
        const auto slash = target.find('/');
        if (slash == std::string::npos) continue;  // a file beside this one
        const std::string to = target.substr(0, slash);
        // Only a first path part that names a folder of the tree is judged; "weapons/Gun.h" is
        // judged as weapons.
        if (!folders_.count(to) || allowed.count(to)) continue;
        // The message lists what the folder may use beyond itself and the engine, which is allowed
        // to all: for enemies that leaves "persist, round".
        std::set<std::string> uses = allowed;
        uses.erase(folder);
        uses.erase(kEngine);
        problems.push_back(
            where + ":" + std::to_string(lineNo) + ": includes " + target + ", but " + folder +
            (folder == kEngine ? " (the engine layer) includes no game folder" : " uses only " + Join(uses)));
    }
}

std::vector<std::string> LayeringCheck::Problems() const {
    std::vector<std::string> problems = declarationProblems_;
    for (const std::string& folder : folders_)
        for (const auto& entry : fs::recursive_directory_iterator(root_ / folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext == ".h" || ext == ".cpp") CheckFile(entry.path(), folder, problems);
        }
    // Directory iteration has no specified order; sorting makes the report repeatable and mixes
    // declaration problems in with the include problems.
    std::sort(problems.begin(), problems.end());
    return problems;
}

}  // namespace pb::test
