/*
 * Saves and loads PNG pictures through the stb image libraries, with four bytes per pixel in both
 * directions. Failure comes back as false plus a text in `error`, which success leaves untouched.
 */
#include "platform/render/PngFile.h"

// The one place the image writer's and reader's code is compiled; static, so nothing clashes
// with another copy of the same library.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstring>

namespace pb {

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                    std::string& error) {
    // The size is worked out in std::size_t, since an int product could overflow for large
    // pictures. A 2 × 2 picture needs 16 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                   std::string& error) {
    int channels = 0;
    // The final 4 makes stb expand any pixel layout to RGBA; `channels` merely receives the file's
    // own count.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = "cannot read " + path + " (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return false;
    }
    // stb owns `data`, so the pixels are copied before it is freed. A failed load returns earlier
    // and leaves `rgba` as it was.
    rgba.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace pb
