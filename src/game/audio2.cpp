/*
 * Plays the game's sounds through one audio device. The constructor decodes every effect file into
 * its own stream, and a game sound code travels through SoundIdForEventCode to a sound id, then
 * through kSoundEffects to the stream that PlaySound restarts. The looping footsteps stream is
 * started and stopped only by SetFootsteps, while a single looping ambient stream is replaced or
 * stopped by name. The master volume, a percentage, is read from the user's registry at
 * construction and written back by SetVolume.
 */
#include "game/audio2.h"

#include "common/data_file_path.h"
#include "common/exception.h"
#include "common/trace.h"
#include "game/identity.h"
#include "platform/win32/shell.h"

// The index is the effect number; entry 19 must stay footsteps.wav, since kFootstepsEffect is 19.
const std::array<const char*, kEffectCount> kEffectFiles = {
    "click.wav",      "inventory.wav",    "cash.wav",         "quest.wav",      "door.wav",
    "locked.wav",     "unlock.wav",       "melee_miss.wav",   "melee_hit.wav",  "shoot.wav",
    "death.wav",      "spell.wav",        "spell_aid.wav",    "spell_attack.wav", "spell_summon.wav",
    "spell_teleport.wav", "song.wav",     "sneakon.wav",      "sneakoff.wav",   "footsteps.wav",
};

// Several ids share an effect, for example ids 2 and 3 both play cash.wav. Effect 19 appears
// nowhere, so PlaySound never reaches the footsteps loop.
const std::array<int, kSoundIdCount> kSoundEffects = {
    0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 10, 9, 7, 8, 11, 13, 12, 14, 15, 16, 17, 18,
};

int SoundIdForEventCode(int code) {
    // Game sound codes 1-34; the gaps play nothing.
    static constexpr int kTable[35] = {
        -1,                                  // 0
        5,  7,  5,  11, -1, -1, -1, -1, -1,  // 1-9
        -1, -1, 14, 18, -1, 19, 20, 21, -1,  // 10-18
        -1, -1, -1, -1, -1, 2,  4,  6,  8,   // 19-27
        9,  12, 13, 10, 15, 16, 17,          // 28-34
    };
    // Codes outside 1-34 give -1 without indexing. For example, code 12 gives sound id 14, which
    // kSoundEffects maps to effect 11, spell.wav.
    return code >= 1 && code <= 34 ? kTable[code] : -1;
}

CDRAVAudio2::CDRAVAudio2(std::shared_ptr<DRAVCommon::CDataFileFactory> package)
    : m_package(std::move(package)), m_device(Audio::OpenDevice()) {
    // Because of this throw, every stream in m_effects is opened on a real device and is therefore
    // non-null, so later methods index it unchecked.
    if (!m_device) throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "no audio device");
    for (int effect = 0; effect < kEffectCount; ++effect) {
        Audio::OutputStreamPtr stream = OpenFile(kEffectFiles[static_cast<std::size_t>(effect)]);
        if (effect == kFootstepsEffect) stream->setRepeat(true);
        m_effects.push_back(std::move(stream));
    }
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    std::string key = GetRegistryKey();
    // The stored volume is used only as a 4-byte REG_DWORD. Anything above 100 becomes 100 (250
    // gives 100), and a missing value keeps the default of 100.
    if (SHGetValueA(HKEY_CURRENT_USER, key.c_str(), "Volume", &type, &value, &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == 4)
        m_volume = value <= 100u ? static_cast<int>(value) : 100;
}

// The ambient stream goes first, then the effects, then the device.
CDRAVAudio2::~CDRAVAudio2() {
    // The streams are released while the device they were opened on still exists.
    m_ambient.reset();
    m_effects.clear();
    m_device.reset();
}

Audio::OutputStreamPtr OpenSoundFile(const Audio::AudioDevicePtr& device, DRAVCommon::CDataFileFactory& package,
                                     const std::string& name) {
    const auto fault = [&](const std::string& what) {
        return CDRAVException(DRAV_ERR_BAD_DATA,
                              DRAVCommon::NameDataFile(package, DRAVCommon::DFK_AUDIO, DRAVCommon::DFS_NONE, name) +
                                  ": " + what);
    };
    const std::shared_ptr<DRAVCommon::ByteVector> bytes =
        package.ReadAll(DRAVCommon::DFK_AUDIO, DRAVCommon::DFS_NONE, name);
    // Checked before the device test, so a missing or empty file throws even when there is no
    // device.
    if (!bytes || bytes->empty()) throw fault("the sound file is empty");
    if (!device) return nullptr;
    Audio::OutputStreamPtr stream = Audio::OpenSound(device, Audio::CreateMemoryFile(bytes->data(), bytes->size()), false);
    if (!stream) throw fault("the sound does not decode as WAV or MP3");
    return stream;
}

Audio::OutputStreamPtr CDRAVAudio2::OpenFile(const std::string& name) { return OpenSoundFile(m_device, *m_package, name); }

std::string CDRAVAudio2::GetRegistryKey() { return "SOFTWARE\\" + GetCompanyName() + "\\" + GetProductTitle(); }

void CDRAVAudio2::SetVolume(int percent) {
    // An unchanged volume returns early and skips the registry write.
    if (percent == m_volume) return;
    m_volume = percent;
    // Only the footsteps and ambient streams change at once; other effects take the volume when
    // PlaySound next starts them. 50 percent becomes 0.5.
    m_effects[kFootstepsEffect]->setVolume(static_cast<float>(percent / 100.0));
    if (m_ambient) m_ambient->setVolume(static_cast<float>(percent / 100.0));
    DWORD value = static_cast<DWORD>(m_volume);
    std::string key = GetRegistryKey();
    // A volume that cannot be stored still applies for this run.
    SHSetValueA(HKEY_CURRENT_USER, key.c_str(), "Volume", REG_DWORD, &value, 4);
}

void CDRAVAudio2::PlaySound(int soundId) {
    if (soundId < 0 || soundId >= kSoundIdCount)
        throw CDRAVException(DRAV_ERR_OUT_OF_RANGE, "sound id " + std::to_string(soundId));
    const Audio::OutputStreamPtr& stream = m_effects[static_cast<std::size_t>(kSoundEffects[static_cast<std::size_t>(soundId)])];
    // Stopping and rewinding first makes a repeated sound restart from its beginning.
    stream->stop();
    stream->reset();
    stream->setVolume(static_cast<float>(m_volume / 100.0));
    stream->play();
}

void CDRAVAudio2::SetFootsteps(bool on) {
    if (on == m_footstepsOn) return;
    m_footstepsOn = on;
    const Audio::OutputStreamPtr& footsteps = m_effects[kFootstepsEffect];
    // Turning footsteps off only stops the stream; the rewind happens when they are turned on
    // again.
    if (!on) {
        footsteps->stop();
        return;
    }
    footsteps->reset();
    footsteps->setVolume(static_cast<float>(m_volume / 100.0));
    footsteps->play();
}

void CDRAVAudio2::PlayAmbientFx(const std::string& name) {
    DRAV_TRACE(DRAVCommon::TRACE_LOW, "begin %s\n", name.c_str());
    // The same name, while its stream lives, keeps playing without a restart; a new name replaces
    // the old stream.
    if (name == m_ambientName && m_ambient) return;
    m_ambientName = name;
    Audio::OutputStreamPtr stream = OpenFile(name);
    m_ambient = std::move(stream);
    m_ambient->setRepeat(true);
    m_ambient->setVolume(static_cast<float>(m_volume / 100.0));
    m_ambient->play();
}

void CDRAVAudio2::StopAmbientFx() {
    // The name stays recorded, but with the stream gone, a later request for that name reopens it.
    if (!m_ambient) return;
    m_ambient->stop();
    m_ambient.reset();
}

std::shared_ptr<IDRAVAudio2> MakeAudio(std::shared_ptr<DRAVCommon::CDataFileFactory> package) {
    return std::make_shared<CDRAVAudio2>(std::move(package));
}
