/*
 * Turns RIFF/WAVE bytes into mono float samples and back. Decode walks the chunks once, noting the
 * format and where the data lies, checks these afterwards and then averages the channels of each
 * frame through SampleAt. Encode builds a complete 16-bit file in memory, and Write puts that on
 * disk. The small byte helpers fix the little-endian order by hand, so the result does not depend
 * on the machine; the two readers do no bounds checks, which is left to Decode.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace pb {

namespace {

// Needs four bytes from `at` on. The step through unsigned char keeps bytes of 0x80 and above from
// being sign-extended over the higher ones.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Low byte first: 44100 (0xAC44) is stored as 44 AC 00 00.
void Put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void Put16(std::string& b, std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}

/// One sample of `bits` bits at `p`, as -1..1.
float SampleAt(const unsigned char* p, int bits, bool isFloat) {
    switch (bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 255 gives about
            // 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(p[0] | p[1] << 8)) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign by hand: bytes FF FF FF read as 16777215 and become -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                              static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
            if (isFloat) {
                float f;
                std::memcpy(&f, &u, sizeof f);
                // One NaN or infinity would spoil the whole frame's average, so it counts as
                // silence.
                return std::isfinite(f) ? f : 0.0f;
            }
            // Divides as double, because a float cannot hold all 32 bits.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) / 2147483648.0);
        }
    }
}

}  // namespace

bool WavFile::Decode(const std::string& b, std::vector<float>& samples, int& sampleRate, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    int channels = 0, bits = 0, rate = 0;
    bool isFloat = false, haveFormat = false;
    std::size_t dataAt = 0, dataSize = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::size_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap around.
        if (size > b.size() - body) {
            // A truncated last chunk: take what is there for the data, refuse anything else.
            if (id != "data") {
                error = "chunk \"" + id + "\" runs past the end of the file";
                return false;
            }
        }
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) {
                error = "the format chunk is too short";
                return false;
            }
            int format = U16(b, body);
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            // 0xFFFE marks the extensible layout, where the real format code opens the sub-format
            // field at byte 24.
            if (format == 0xFFFE && size >= 26 && body + 26 <= b.size()) format = U16(b, body + 24);
            isFloat = format == 3;
            if (format != 1 && format != 3) {
                error = "compressed WAV (format " + std::to_string(format) + ") is not supported; use PCM";
                return false;
            }
            haveFormat = true;
        } else if (id == "data") {
            dataAt = body;
            dataSize = std::min(size, b.size() - body);
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        at = body + size + (size & 1);
        if (at < body) break;  // overflow guard
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    // 0 can stand for "not found", since a chunk body starts at byte 20 at the earliest.
    if (dataAt == 0) {
        error = "no data chunk";
        return false;
    }
    if (channels < 1 || channels > 16) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (!(bits == 8 || bits == 16 || bits == 24 || bits == 32) || (isFloat && bits != 32)) {
        error = "unsupported sample size " + std::to_string(bits) + " bits";
        return false;
    }
    // A stored rate beyond the range of int turned negative in the cast and is refused here as
    // well.
    if (rate < 1000 || rate > 192000) {
        error = "unsupported sample rate " + std::to_string(rate) + " Hz";
        return false;
    }
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
    // Whole frames only: 10 bytes of 16-bit stereo hold 2 frames of 4 bytes, and the last 2 bytes
    // are dropped.
    const std::size_t frames = dataSize / frameBytes;
    // The outputs are first touched here, after the last check, so a failed Decode leaves the
    // caller's values as they were.
    samples.assign(frames, 0.0f);
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + dataAt);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += SampleAt(p + f * frameBytes + static_cast<std::size_t>(c * bits / 8), bits, isFloat);
        // Averages rather than adds: 1.0 left and 0 right give 0.5. The clamp is for float files,
        // whose samples may exceed 1.
        samples[f] = std::clamp(sum / static_cast<float>(channels), -1.0f, 1.0f);
    }
    sampleRate = rate;
    return true;
}

std::string WavFile::Encode(const std::vector<float>& samples, int sampleRate) {
    std::string b;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // Counts the bytes after this field: 36 of header plus the data. Three samples make 6 data
    // bytes, a value of 42 and a file of 50 bytes.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame and bits per sample; all three follow from 16-bit
    // mono and must change together.
    Put32(b, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (float s : samples) {
        // Scales by 32767, while SampleAt divides by 32768, so 1.0 comes back from a round trip as
        // about 0.99997.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return b;
}

bool WavFile::Write(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate,
                    std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = Encode(samples, sampleRate);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace pb
