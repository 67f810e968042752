// Renders sound recipes (assets/audio/<name>.json) to WAV files so they can be listened to and
// checked (sox --i, sox file.wav -n stat). Prints length, peak, RMS level and render time of
// each clip and flags clips that are silent or clipped.
//
//   audio_render [--assets DIR] [--out DIR] [name …]     (no names: every recipe)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/AssetPaths.h"

// Turns the arguments into a list of clip names, then takes each name through reading, rendering,
// measuring and writing in one pass. A recipe that fails to render is reported and skipped, so the
// rest still run. Exit status is 0 when all went well, 1 when some clip had a problem and 2 when
// there was nothing to render.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path out = "audio-render";
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            pb::AssetPaths::SetRoot(argv[++i]);
        } else if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::printf("usage: audio_render [--assets DIR] [--out DIR] [name ...]\n");
            return 0;
        } else {
            names.push_back(a);
        }
    }
    // Resolved only after the option loop, so that a root set by --assets is already in effect.
    const fs::path dir = pb::AssetPaths::File("audio");
    if (names.empty()) {
        std::error_code ec;
        // With the error_code overload a missing directory gives an empty range instead of
        // throwing, and the run ends at the "no recipes" message below.
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json" && e.path().stem() != "mixer")
                names.push_back(e.path().stem().string());
        // Directory iteration order is unspecified; sorting keeps the table comparable between
        // runs.
        std::sort(names.begin(), names.end());
    }
    if (names.empty()) {
        std::fprintf(stderr, "audio_render: no recipes in %s\n", dir.string().c_str());
        return 2;
    }
    fs::create_directories(out);
    int problems = 0;
    double totalMs = 0;
    std::printf("%-14s %6s %8s %7s %7s %8s\n", "clip", "rate", "length", "peak", "rms", "ms");
    for (const std::string& name : names) {
        std::ifstream in(dir / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // The file is already in memory here, so the time covers FromRecipe alone, not disk reads.
        const auto t0 = std::chrono::steady_clock::now();
        auto clip = pb::AudioClip::FromRecipe(name, "audio/" + name + ".json", text.str(), error);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!clip) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++problems;
            continue;
        }
        totalMs += ms;
        const float peak = clip->peak(), rms = clip->rms();
        std::string flag;
        if (peak >= 0.999f) flag = "  CLIPPED";
        // Tested last, so it replaces CLIPPED: peak 1.0 with rms 0.004 shows as SILENT?.
        if (rms < 0.005f) flag = "  SILENT?";
        std::printf("%-14s %6d %7.3fs %7.3f %7.3f %8.2f%s\n", name.c_str(), clip->sampleRate(),
                    clip->length(), peak, rms, ms, flag.c_str());
        // A flagged clip is still written, so it can be listened to.
        if (!flag.empty()) ++problems;
        if (!clip->WriteWav(out / (name + ".wav"), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++problems;
        }
    }
    std::printf("total render %.2f ms; WAV files in %s\n", totalMs, out.string().c_str());
    // Collapsed to 1 because POSIX keeps only the low 8 bits of an exit status: a count of 256
    // would read as success.
    return problems ? 1 : 0;
}
