#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace pb {

/// Plain RIFF/WAVE PCM files: reading (8/16/24/32-bit integer or 32-bit float, mono or more
/// channels mixed down to mono) and writing (16-bit mono).
class WavFile {
  public:
    /// Decodes WAV bytes into mono samples in -1..1 and their rate (Hz). On failure returns false
    /// with `error` saying what is wrong (without the file name).
    static bool Decode(const std::string& bytes, std::vector<float>& samples, int& sampleRate,
                       std::string& error);
    /// The 16-bit mono WAV encoding of `samples` (clamped to -1..1).
    static std::string Encode(const std::vector<float>& samples, int sampleRate);
    /// Writes Encode(…) to `path`; false with `error` when the file cannot be written.
    static bool Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                      std::string& error);
};

}  // namespace pb
