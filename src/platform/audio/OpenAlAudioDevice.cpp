/*
 * Plays mono clips as numbered voices on a fixed set of OpenAL sources. Open and OpenLoopback open
 * a device in an Impl and pass it to Init, which creates the context and the slots. Start finds a
 * slot, gets the clip's buffer, sends the settings and records the voice id in a map; Apply, Stop,
 * Position and Seek look the id up there and do nothing, or answer 0, once it is gone. Advance has
 * to run regularly, because it hands the slots of ended sounds back. OpenAL acts on the current
 * context, so the methods that call it first make this device's own context current.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace pb {

namespace {

constexpr float kMaxSourceGain = 16.0f;  // mixer groups may lift a source above 1 (+24 dB at most)

/// While alive, stderr goes nowhere: opening a device on a machine without sound makes OpenAL and
/// the system's sound libraries print a page of diagnostics, where our own single log line is
/// enough. Setting ALSOFT_LOGLEVEL keeps them visible.
class QuietStderr {
  public:
    // Works on file descriptor 2 rather than on std::cerr, because C libraries write to the
    // descriptor directly.
    QuietStderr() {
        if (std::getenv("ALSOFT_LOGLEVEL")) return;
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        // The tests run left to right, so dup2 is tried only with two valid descriptors. On
        // failure Restore puts stderr back, or does nothing if no copy could be made.
        if (saved_ < 0 || null < 0 || ::dup2(null, 2) < 0) Restore();
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    // Setting saved_ to -1 makes a second call harmless, which matters because the constructor may
    // already have restored before the destructor runs.
    void Restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
};

}  // namespace

struct OpenAlAudioDevice::Impl {
    // One pooled source together with the state of the voice that borrows it. The source lives as
    // long as the Impl; the other members are refilled by each successful Start.
    struct Slot {
        ALuint source = 0;
        int voice = 0;  // 0: free
        bool oneShot = false;
        bool waiting = false;  // started paused: OpenAL has not been told to play yet
        // Start order: a smaller number is an older voice. Start compares these to choose which
        // one-shot to give up.
        std::uint64_t serial = 0;
        // Seconds into the clip. Position reports this while the slot is waiting.
        double pendingOffset = 0;
        // Settings as last sent, with gain and pitch already clamped, so ApplyTo can skip values
        // that did not change.
        VoiceSettings applied;
        std::shared_ptr<const AudioClip> clip;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool hrtf = false;
    std::string deviceName;
    std::vector<Slot> slots;
    // Holds indices into slots. The vector does not grow after Init, so these and the Slot
    // pointers handed out by Find stay valid.
    std::unordered_map<int, std::size_t> voices;  // voice id → slot
    // The key is the clip's address, and the shared_ptr stored beside it keeps the clip alive.
    // Without it a new clip could be allocated at the same address and get the old sound.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers;
    int nextVoice = 1;
    std::uint64_t serial = 0;

    // The order matters: OpenAL refuses to delete a buffer that is still attached to a source, and
    // the context must go before its device. It also cleans up after an Open that failed halfway,
    // hence the null tests.
    ~Impl() {
        if (context) {
            MakeCurrent();
            for (Slot& s : slots) {
                alSourceStop(s.source);
                alSourcei(s.source, AL_BUFFER, 0);
                alDeleteSources(1, &s.source);
            }
            for (auto& [clip, entry] : buffers)
                alDeleteBuffers(1, &entry.second);
            // A context may not be destroyed while it is current; another device's current context
            // is left alone.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    /// Makes the context and the source pool on an open device.
    bool Init(const std::vector<ALCint>& attributes, std::string& error) {
        context = alcCreateContext(device, attributes.data());
        if (!context) {
            error = "the sound device refused a context";
            return false;
        }
        MakeCurrent();
        // Asks what the device really did, since the attribute passed at creation is only a
        // request.
        if (alcIsExtensionPresent(device, "ALC_SOFT_HRTF")) {
            ALCint state = ALC_FALSE;
            alcGetIntegerv(device, ALC_HRTF_SOFT, 1, &state);
            hrtf = state == ALC_TRUE;
        }
        alDistanceModel(AL_NONE);
        alGetError();
        // Stops at the first refusal and keeps the sources made so far. If the library grants 32,
        // the pool has 32 slots, and only an empty pool is an error.
        for (int i = 0; i < kPoolSize; ++i) {
            Slot s;
            alGenSources(1, &s.source);
            if (alGetError() != AL_NO_ERROR) break;
            // Positions count from the listener, so a voice's direction can be sent as its
            // position without moving the listener.
            alSourcei(s.source, AL_SOURCE_RELATIVE, AL_TRUE);
            // OpenAL's default maximum gain is 1, which would silently cap louder voices.
            alSourcef(s.source, AL_MAX_GAIN, kMaxSourceGain);
            alSourcef(s.source, AL_ROLLOFF_FACTOR, 0);
            slots.push_back(s);
        }
        alGetError();
        if (slots.empty()) {
            error = "the sound device gave no sources";
            return false;
        }
        const ALCchar* n = alcGetString(device, ALC_DEVICE_SPECIFIER);
        deviceName = n ? n : "?";
        return true;
    }

    // Returns the clip's cached buffer, or converts the samples to 16 bits and uploads them on
    // first use. 0 means failure; nothing is cached then, so a later Start tries again.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.second;
        std::vector<std::int16_t> pcm(clip->sampleCount());
        // Clamped before scaling, so a sample of 1.5 becomes 32767 instead of overflowing 16 bits;
        // 0.5 gives 16383.5, rounded to 16384.
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(clip->samples()[i], -1.0f, 1.0f) * 32767.0f));
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        // OpenAL copies the data, so pcm may go out of scope afterwards.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.get(), std::make_pair(clip, buffer));
        return buffer;
    }

    // Stops first, because OpenAL does not let the buffer of a playing or paused source be
    // changed. The buffer itself stays cached, and the voice id is forgotten, so Active turns
    // false.
    void Release(Slot& s) {
        alSourceStop(s.source);
        alSourcei(s.source, AL_BUFFER, 0);
        voices.erase(s.voice);
        s.voice = 0;
        s.waiting = false;
        s.clip.reset();
    }

    bool Stopped(const Slot& s) const {
        // A source that was never played reads as AL_INITIAL, which counts as ended below. Without
        // this test a voice started paused would lose its slot at the next Advance.
        if (s.waiting) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(s.source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED || state == AL_INITIAL;
    }

    // Sends only what differs from the last settings, or everything but the play state with force.
    // Start forces, since the slot still remembers its previous voice.
    void ApplyTo(Slot& s, const VoiceSettings& v, bool force) {
        // A gain that is not finite becomes silence, a pitch that is not finite becomes normal
        // speed.
        const float gain = std::clamp(std::isfinite(v.gain) ? v.gain : 0.0f, 0.0f, kMaxSourceGain);
        const float pitch = std::clamp(std::isfinite(v.pitch) ? v.pitch : 1.0f, 0.0f, 8.0f);
        if (force || gain != s.applied.gain) alSourcef(s.source, AL_GAIN, gain);
        if (force || pitch != s.applied.pitch) alSourcef(s.source, AL_PITCH, pitch);
        if (force || v.loop != s.applied.loop) alSourcei(s.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (force || v.direction != s.applied.direction) {
            // Our frame is left-handed (+z ahead); OpenAL's is right-handed (−z ahead).
            alSource3f(s.source, AL_POSITION, v.direction.x, v.direction.y, -v.direction.z);
        }
        // Skipped with force, because Start decides about playing itself once the offset is set.
        if (!force && v.paused != s.applied.paused) {
            if (v.paused) {
                if (!s.waiting) alSourcePause(s.source);
            } else {
                // Resumes a paused source where it stood, or starts a waiting one at the offset it
                // was given.
                alSourcePlay(s.source);
                s.waiting = false;
            }
        }
        s.applied = v;
        // Stores the clamped values: a requested gain of 20 is kept as 16 and compares equal next
        // time, so it is not sent again.
        s.applied.gain = gain;
        s.applied.pitch = pitch;
    }

    Slot* Find(int voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &slots[it->second];
    }
    const Slot* Find(int voice) const {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &slots[it->second];
    }
};

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
OpenAlAudioDevice::~OpenAlAudioDevice() = default;

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    auto impl = std::make_unique<Impl>();
    {
        // Covers just the opening call; stderr is back before the error handling starts.
        QuietStderr quiet;
        impl->device = alcOpenDevice(nullptr);
    }
    if (!impl->device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    const ALCchar* n = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    // Opening succeeds even with this silent output, so it is told apart by name. The early return
    // lets Impl's destructor close the device.
    if (n && std::string(n) == "No Output") {
        error = "no sound device (only OpenAL's silent output is available)";
        return nullptr;
    }
    // A list of key and value pairs closed by a single 0. The HRTF pair goes in only when the
    // device knows the extension.
    std::vector<ALCint> attributes;
    if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    attributes.push_back(0);
    if (!impl->Init(attributes, error)) return nullptr;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, std::string& error) {
    // Asked without a device, as the loopback functions are needed to open one.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback devices";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->loopback = true;
    impl->device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!impl->device) {
        error = "no loopback device could be opened";
        return nullptr;
    }
    if (!alcIsRenderFormatSupportedSOFT(impl->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        error =
            "loopback rendering of stereo float at " + std::to_string(sampleRate) + " Hz is not supported";
        return nullptr;
    }
    // A loopback device has no hardware format to adopt, so the context must be told channels,
    // sample type and rate.
    std::vector<ALCint> attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                      ALC_FLOAT_SOFT,           ALC_FREQUENCY,   sampleRate};
    if (alcIsExtensionPresent(impl->device, "ALC_SOFT_HRTF"))
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    attributes.push_back(0);
    if (!impl->Init(attributes, error)) return nullptr;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

// Playback on a loopback device moves on only through this call, so voices reach their end by
// being rendered.
bool OpenAlAudioDevice::Render(float* out, int frames) {
    if (!impl_->loopback || frames < 0) return false;
    impl_->MakeCurrent();
    alcRenderSamplesSOFT(impl_->device, out, frames);
    return true;
}

int OpenAlAudioDevice::poolSize() const {
    return static_cast<int>(impl_->slots.size());
}

bool OpenAlAudioDevice::hrtfEnabled() const {
    return impl_->hrtf;
}

std::string OpenAlAudioDevice::name() const {
    return "OpenAL Soft: " + impl_->deviceName;
}

// Returns the new voice id, or 0 when nothing was started. A slot is sought in three steps: a free
// one, one whose sound has ended, then the oldest one-shot. Voices that are not one-shots are
// never cut off while they sound.
int OpenAlAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings,
                             double offset, bool oneShot) {
    if (!clip || clip->sampleCount() == 0) return 0;
    Impl& d = *impl_;
    d.MakeCurrent();
    Impl::Slot* slot = nullptr;
    for (Impl::Slot& s : d.slots)
        if (s.voice == 0) {
            slot = &s;
            break;
        }
    if (!slot)  // give back sources whose sound ended since the last frame
        for (Impl::Slot& s : d.slots)
            if (d.Stopped(s)) {
                d.Release(s);
                if (!slot) slot = &s;
            }
    if (!slot) {  // take the oldest one-shot
        // With one-shots of serials 7, 3 and 9 playing, the one with 3 is taken.
        for (Impl::Slot& s : d.slots)
            if (s.oneShot && (!slot || s.serial < slot->serial)) slot = &s;
        if (!slot) return 0;
        d.Release(*slot);
    }
    const ALuint buffer = d.BufferFor(clip);
    if (!buffer) return 0;
    const double length = clip->length();
    offset = std::isfinite(offset) ? std::clamp(offset, 0.0, length) : 0.0;
    // For a clip of 2 s, an offset of 5 is clamped to 2. A looping voice then begins at 0, and any
    // other has nothing left to play.
    if (offset >= length) {
        if (!settings.loop) return 0;
        offset = 0;
    }
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    d.ApplyTo(*slot, settings, true);
    // Must follow the buffer, since an offset refers to the attached sound. On a source that is
    // not playing, OpenAL keeps it for the next play.
    alSourcef(slot->source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    slot->voice = d.nextVoice++;
    slot->oneShot = oneShot;
    slot->serial = ++d.serial;
    slot->clip = clip;
    slot->pendingOffset = offset;
    slot->waiting = settings.paused;
    if (!settings.paused) alSourcePlay(slot->source);
    d.voices[slot->voice] = static_cast<std::size_t>(slot - d.slots.data());
    return slot->voice;
}

void OpenAlAudioDevice::Apply(int voice, const VoiceSettings& settings) {
    Impl::Slot* s = impl_->Find(voice);
    if (!s) return;
    impl_->MakeCurrent();
    impl_->ApplyTo(*s, settings, false);
}

void OpenAlAudioDevice::Stop(int voice) {
    Impl::Slot* s = impl_->Find(voice);
    if (!s) return;
    impl_->MakeCurrent();
    impl_->Release(*s);
}

bool OpenAlAudioDevice::Active(int voice) const {
    // Ended sources are given back once a frame (Advance); until then the voice still counts,
    // which keeps this free of OpenAL calls.
    return impl_->Find(voice) != nullptr;
}

// Gives 0 for an unknown voice and for one that has ended but is not yet released.
double OpenAlAudioDevice::Position(int voice) const {
    const Impl::Slot* s = impl_->Find(voice);
    if (!s) return 0;
    if (s->waiting) return s->pendingOffset;
    impl_->MakeCurrent();
    if (impl_->Stopped(*s)) return 0;
    ALfloat seconds = 0;
    alGetSourcef(s->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::Seek(int voice, double seconds) {
    Impl::Slot* s = impl_->Find(voice);
    if (!s) return;
    impl_->MakeCurrent();
    const double length = s->clip->length();
    seconds = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    // A voice that does not loop lands 0.1 ms before the end, so a 2 s clip goes to 1.9999 and
    // finishes by itself. The max keeps clips shorter than that from getting a negative offset.
    if (seconds >= length) seconds = s->applied.loop ? 0.0 : std::max(0.0, length - 1e-4);
    s->pendingOffset = seconds;
    alSourcef(s->source, AL_SEC_OFFSET, static_cast<ALfloat>(seconds));
}

void OpenAlAudioDevice::Advance(float /*unscaledSeconds*/) {
    // OpenAL keeps time itself; only give back the sources whose sound has ended.
    impl_->MakeCurrent();
    // Walks the slots and not the voices map, because Release erases from that map.
    for (Impl::Slot& s : impl_->slots)
        if (s.voice != 0 && impl_->Stopped(s)) impl_->Release(s);
}

void OpenAlAudioDevice::SetMasterGain(float gain) {
    impl_->MakeCurrent();
    // A gain that is not finite means full volume here, whereas for a single voice it means
    // silence.
    alListenerf(AL_GAIN, std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, kMaxSourceGain));
}

int OpenAlAudioDevice::activeVoices() const {
    return static_cast<int>(impl_->voices.size());
}

}  // namespace pb
