#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pb {

/// Reads and writes PNG images of RGBA8 pixels, top row first.
class PngFile {
  public:
    /// Writes `rgba` (width × height × 4 bytes) to `path`; false with `error`.
    static bool Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
    /// Reads any PNG as RGBA8; false with `error`.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string& error);
};

}  // namespace pb
