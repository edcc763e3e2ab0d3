#pragma once

#include "host/audio.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace host::sdl {

/// The sound device through SDL_mixer: effects on a pool of mixer channels, music on a
/// channel of its own that loops sample-exact (no click at the seam). Where no device opens
/// (no sound card, SDL_AUDIODRIVER naming nothing usable) it stays silent, says so once in
/// the log, and keeps handing out clip handles so the game runs the same.
class SdlAudio : public Audio {
  public:
    /// Opens the default output device at 44.1 kHz (or the rate the device prefers), mixing
    /// in mono 16-bit: a clip holds two bytes per sample. Stereo files are mixed down.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// True when no device opened: everything plays nothing.
    bool silent() const { return !open_; }
    /// Mixer channels for effects, beside the music channel.
    static constexpr int kEffectChannels = 32;

    AudioClip AddClip(std::string name, PcmClip pcm) override;
    /// ".wav" or ".ogg" bytes, decoded by SDL_mixer. Silent: an empty handle, as with
    /// SilentAudio, so synthesised sound stands in.
    AudioClip LoadClip(std::string name, std::string_view bytes,
                       std::string_view extension) override;
    void RemoveClip(const AudioClip& clip) override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    /// Effect channels playing now (tests).
    int playingEffects() const;
    /// Bytes of samples held for the clips, decoded files included (tests, memory reports).
    std::size_t heldBytes() const;
    bool musicPlaying() const;

  private:
    struct Clip {
        std::vector<unsigned char> samples;  ///< device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };

    AudioClip Register(std::string name, std::unique_ptr<Clip> clip);
    Mix_Chunk* ChunkOf(const AudioClip& clip) const;

    bool open_ = false;
    bool subsystem_ = false;
    int frequency_ = 44100;
    unsigned short format_ = 0;
    int channels_ = 1;
    float musicVolume_ = 1.0f;
    int lastId_ = 0;
    std::map<int, std::unique_ptr<Clip>> clips_;
};

}  // namespace host::sdl
