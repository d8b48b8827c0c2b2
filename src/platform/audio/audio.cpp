/*
 * Plays sounds through SDL_mixer. OpenDevice and OpenSilentDevice start SDL audio and the mixer
 * once, and keep the device in a weak pointer so that later calls share it while anything holds
 * it. The device's destructor closes the mixer and the SDL audio subsystem. OpenSound decodes a
 * File's bytes whole into a Mix_Chunk and wraps it in a CChunkStream. Each stream holds the
 * device, which keeps the mixer open, and owns one mixer channel taken from the device and given
 * back when the stream is destroyed.
 */
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Audio {
namespace {

// Closes in the reverse order of TryOpen and Opened: the mixer first, then the SDL audio
// subsystem.
class CMixerDevice : public AudioDevice {
public:
    explicit CMixerDevice(std::string driver) : m_driver(std::move(driver)) {}
    ~CMixerDevice() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::string GetDriverName() const override { return m_driver; }

    // Each stream keeps a mixer channel of its own for its life.
    int AcquireChannel() {
        // Released channels are reused before the mixer grows.
        if (!m_free.empty()) {
            int channel = m_free.back();
            m_free.pop_back();
            return channel;
        }
        // With 3 channels allocated and none free, this returns 3 and asks the mixer for 4, so
        // channels 0 to 3 exist.
        int channel = m_channels++;
        Mix_AllocateChannels(m_channels);
        return channel;
    }
    void ReleaseChannel(int channel) {
        Mix_HaltChannel(channel);
        m_free.push_back(channel);
    }

private:
    std::string m_driver;
    // Every index below this count is either held by a stream or waiting in m_free.
    int m_channels = 0;
    std::vector<int> m_free;
};

class CMemoryFile : public File {
public:
    CMemoryFile(const void* bytes, std::size_t size)
        : m_bytes(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size) {}
    const std::vector<std::uint8_t>& GetBytes() const override { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

class CChunkStream : public OutputStream {
public:
    CChunkStream(std::shared_ptr<CMixerDevice> device, Mix_Chunk* chunk)
        : m_device(std::move(device)), m_chunk(chunk), m_channel(m_device->AcquireChannel()) {
        // A reused channel may keep the volume of its last stream, so it is set back to full to
        // match m_volume.
        Mix_Volume(m_channel, MIX_MAX_VOLUME);
    }
    ~CChunkStream() override {
        // The channel is halted before the chunk is freed, so the mixer no longer reads it.
        m_device->ReleaseChannel(m_channel);
        Mix_FreeChunk(m_chunk);
    }

    // A paused channel resumes where it was. A channel that never started, finished, or was halted
    // starts from the beginning. A channel already playing is left alone.
    void play() override {
        if (Mix_Playing(m_channel) && Mix_Paused(m_channel))
            Mix_Resume(m_channel);
        else if (!Mix_Playing(m_channel))
            Start();
    }
    void stop() override {
        if (Mix_Playing(m_channel)) Mix_Pause(m_channel);
    }
    void reset() override {
        bool playing = isPlaying();
        Mix_HaltChannel(m_channel);
        if (playing) Start();
    }
    // Mix_Playing counts a paused channel as playing, so the pause is checked as well.
    bool isPlaying() const override { return Mix_Playing(m_channel) && !Mix_Paused(m_channel); }
    // The repeat setting is only read by Start, so a change applies from the next start at the
    // beginning.
    void setRepeat(bool repeat) override { m_repeat = repeat; }
    bool getRepeat() const override { return m_repeat; }
    void setVolume(float volume) override {
        m_volume = std::clamp(volume, 0.0f, 1.0f);
        // For example, 0.5 becomes lround(0.5 * 128) = 64 on the mixer's 0 to 128 scale.
        Mix_Volume(m_channel, static_cast<int>(std::lround(m_volume * MIX_MAX_VOLUME)));
    }
    float getVolume() const override { return m_volume; }

private:
    // A loop count of -1 repeats without end; 0 plays once.
    void Start() { Mix_PlayChannel(m_channel, m_chunk, m_repeat ? -1 : 0); }

    std::shared_ptr<CMixerDevice> m_device;
    Mix_Chunk* m_chunk;
    int m_channel;
    bool m_repeat = false;
    float m_volume = 1.0f;
};

std::weak_ptr<CMixerDevice>& OpenedDevice() {
    // A weak pointer does not keep the device open: after its last holder lets go, lock gives null
    // and the next open starts SDL again.
    static std::weak_ptr<CMixerDevice> device;
    return device;
}

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // On failure the subsystem is shut again, so the dummy attempt starts from a clean state.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool TryOpenDummy() {
    // The override priority wins over an SDL_AUDIODRIVER setting. The hint is reset afterwards so
    // later opens choose their driver as usual.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return opened;
}

AudioDevicePtr Opened() {
    Mix_Init(MIX_INIT_MP3);
    // Drops the channels the mixer opens with, so the mixer's count matches the new device's
    // m_channels of 0.
    Mix_AllocateChannels(0);
    const char* driver = SDL_GetCurrentAudioDriver();
    auto device = std::make_shared<CMixerDevice>(driver ? driver : "");
    OpenedDevice() = device;
    return device;
}

}  // namespace

AudioDevicePtr OpenDevice() {
    // Whichever function opened the device, it is shared, so this can return a dummy device.
    if (auto device = OpenedDevice().lock()) return device;
    // No sound card (a server, a CI machine): play into SDL's dummy driver.
    if (!TryOpen() && !TryOpenDummy()) return nullptr;
    return Opened();
}

AudioDevicePtr OpenSilentDevice() {
    if (auto device = OpenedDevice().lock()) return device;
    if (!TryOpenDummy()) return nullptr;
    return Opened();
}

FilePtr CreateMemoryFile(const void* bytes, std::size_t size) {
    // A null pointer with a size of zero gives an empty file, which OpenSound then refuses.
    if (!bytes && size) return nullptr;
    return std::make_shared<CMemoryFile>(bytes, size);
}

OutputStreamPtr OpenSound(const AudioDevicePtr& device, const FilePtr& file, bool) {
    auto mixer = std::dynamic_pointer_cast<CMixerDevice>(device);
    if (!mixer || !file || file->GetBytes().empty()) return nullptr;
    const auto& bytes = file->GetBytes();
    SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!ops) return nullptr;
    // With freesrc set to 1 the loader closes ops whether or not decoding succeeds.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ops, 1);
    if (!chunk) return nullptr;
    return std::make_shared<CChunkStream>(mixer, chunk);
}

}  // namespace Audio
