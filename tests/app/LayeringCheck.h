#pragma once
// Reads a source tree laid out like src/ and reports every #include that runs against the game
// folders' one direction: each folder's CMakeLists.txt names the folders it uses
// (`pb_game_library(<folder> USES <folder>...)`); a file may include its own folder, the engine
// layer (platform/) and what its folder uses, directly or through those. app/ sits above all.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pb::test {

class LayeringCheck {
  public:
    /// Reads the folders of `srcRoot` and their declared uses.
    explicit LayeringCheck(std::filesystem::path srcRoot);

    /// Every problem, one line each ("round/WaveSpawner.cpp:7: includes frontend/deathMenu.h, but
    /// round uses only persist"); empty when the tree keeps the direction.
    std::vector<std::string> Problems() const;

    /// The folders `folder` may include (itself, platform and its uses, closed over).
    std::set<std::string> Reachable(const std::string& folder) const;

  private:
    void ReadUses();
    void CheckFile(const std::filesystem::path& file, const std::string& folder,
                   std::vector<std::string>& problems) const;

    std::filesystem::path root_;
    std::set<std::string> folders_;                         ///< every folder under the root
    std::map<std::string, std::vector<std::string>> uses_;  ///< declared uses per game folder
    std::vector<std::string> declarationProblems_;
};

}  // namespace pb::test
