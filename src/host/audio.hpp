#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Decoded sound: samples in -1..1, interleaved when there is more than one channel.
struct PcmClip {
    int sampleRate = 44100;  ///< samples per second per channel
    int channels = 1;
    std::vector<float> samples;

    /// Seconds of sound; 0 for an empty or malformed clip.
    float duration() const;
};

/// A clip registered with an Audio backend. An id of 0 is "no clip": playing it does nothing.
struct AudioClip {
    int id = 0;
    std::string name;  ///< the name it was registered under, for logs and tests

    explicit operator bool() const { return id != 0; }
    friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.id == b.id; }
};

/// The sound device: short effects mixed over each other, and one music channel that loops.
/// Volumes are 0..1 (values outside are clamped). Implementations never fail loudly: a device
/// that cannot play stays silent and the game goes on.
class Audio {
  public:
    virtual ~Audio() = default;

    /// Registers decoded samples under `name` and returns their handle. Registering a name
    /// again gives a new handle; the old one keeps working.
    virtual AudioClip AddClip(std::string name, PcmClip pcm) = 0;
    /// Decodes a sound file's bytes (`extension` ".wav" or ".ogg", telling the format) and
    /// registers it under `name`. An empty handle when this backend cannot decode it.
    virtual AudioClip LoadClip(std::string name, std::string_view bytes,
                               std::string_view extension) = 0;
    /// Frees what `clip` holds. Its handle plays nothing afterwards, and a channel playing it
    /// falls silent. Unknown or empty handles are ignored.
    virtual void RemoveClip(const AudioClip& clip) = 0;

    /// Plays `clip` once from its start at `volume`, mixed over whatever already plays.
    virtual void PlayEffect(const AudioClip& clip, float volume) = 0;

    /// Starts `clip` on the music channel from its start, looping, replacing what played
    /// there; the channel keeps its volume.
    virtual void PlayMusic(const AudioClip& clip) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    /// Silences the music channel; a later PlayMusic starts again.
    virtual void StopMusic() = 0;
};

/// A device that plays nothing: headless runs and machines without sound. It accepts every
/// ".wav" or ".ogg" file without decoding it, as a device that could play it would.
class SilentAudio : public Audio {
  public:
    AudioClip AddClip(std::string name, PcmClip pcm) override;
    AudioClip LoadClip(std::string name, std::string_view bytes,
                       std::string_view extension) override;
    void RemoveClip(const AudioClip&) override {}
    void PlayEffect(const AudioClip&, float) override {}
    void PlayMusic(const AudioClip&) override {}
    void SetMusicVolume(float) override {}
    void StopMusic() override {}

  private:
    int lastId_ = 0;
};

/// Remembers everything asked of it, for tests: the clips registered, each effect played
/// with its volume, and the music channel's state.
class RecordingAudio : public Audio {
  public:
    struct Played {
        std::string clip;  ///< registered name
        float volume = 0.0f;
    };

    AudioClip AddClip(std::string name, PcmClip pcm) override;
    /// Accepts any bytes of a ".wav" or ".ogg" file (stored as given, not decoded).
    AudioClip LoadClip(std::string name, std::string_view bytes,
                       std::string_view extension) override;
    /// Drops the samples and marks the registration removed.
    void RemoveClip(const AudioClip& clip) override;
    void PlayEffect(const AudioClip& clip, float volume) override;
    void PlayMusic(const AudioClip& clip) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    /// Effects played, in order. Tests may clear it.
    std::vector<Played> effects;
    /// How many times `name` was played as an effect.
    int CountEffect(std::string_view name) const;

    std::string musicClip;  ///< name of the clip on the music channel; "" when stopped
    bool musicPlaying = false;
    float musicVolume = 1.0f;
    int musicStarts = 0;  ///< PlayMusic calls

    /// The samples registered under a handle's id (none for loaded files and removed clips).
    const PcmClip* Pcm(int id) const;
    /// Handles in registration order, whether each came from a file, and whether it was
    /// removed since.
    struct Registered {
        AudioClip clip;
        bool fromFile = false;
        std::string fileBytes;
        bool removed = false;
    };
    const std::vector<Registered>& registered() const { return registered_; }

  private:
    bool Playable(const AudioClip& clip) const;

    std::vector<Registered> registered_;
    std::map<int, PcmClip> pcm_;
    int lastId_ = 0;
    int musicId_ = 0;
};

}  // namespace host
