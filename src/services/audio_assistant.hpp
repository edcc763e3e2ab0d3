#pragma once

#include "host/audio.hpp"
#include "host/component.hpp"
#include "host/key_value_store.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// Music (one track at a time, cross-faded on real time) and named sound effects. The
/// volumes and the music mute switch are player settings kept in the key-value store under
/// "Music Volume", "SFX Volume" and "Mute". Reached through `main`; `Shot` is the way game
/// code plays an effect.
class AudioAssistant : public host::Component {
  public:
    struct MusicTrack {
        std::string name;
        host::AudioClip track;
    };
    /// An effect name and its variants; one variant is picked at random per play.
    struct Sound {
        std::string name;
        std::vector<host::AudioClip> clips;
    };

    /// Plays through `output` and keeps its settings in `store`; both must outlive this
    /// component.
    AudioAssistant(host::Audio& output, host::KeyValueStore& store);
    /// Silent, with settings in memory only: for scenes that need no sound and must not
    /// touch the player's settings.
    AudioAssistant();

    static AudioAssistant* main;

    std::vector<MusicTrack> tracks;
    std::vector<Sound> sounds;

    /// Effect names played since the last clearing; a name in it is not played again.
    static std::vector<std::string> mixBuffer;
    /// Seconds of real time between clearings of `mixBuffer`.
    static float mixBufferClearDelay;

    /// Music switched off (effects keep playing).
    bool mute = false;
    /// Name of the track asked for last; "" before any.
    std::string currentTrack;

    /// Stored settings and the volumes they mean while missing.
    static constexpr const char* kMusicVolumeKey = "Music Volume";
    static constexpr const char* kSfxVolumeKey = "SFX Volume";
    static constexpr float kDefaultMusicVolume = 0.5f;
    static constexpr float kDefaultSfxVolume = 1.0f;

    /// Seconds of real time a music cross-fade takes out, and again in.
    static constexpr float kFadeSeconds = 0.3f;

    /// Plays the effect named `clip` once at the effect volume, unless it already played
    /// within the current mix-buffer interval. Unknown names, or none with clips, do nothing.
    /// Does nothing while there is no `main`.
    static void Shot(const std::string& clip);

    /// Switches the music to the last track named `trackName` with a cross-fade; "" or an
    /// unknown name fades the music out. Muted: the music stops.
    void PlayMusic(const std::string& trackName);
    /// The first sound with that name, or nullptr.
    const Sound* GetSoundByName(std::string_view name) const;

    /// Stores `v` (clamped to 0..1) under "Music Volume" and applies it × music_volume_max.
    void ChangeMusicVolume(float v);
    /// Stores `v` (clamped to 0..1) under "SFX Volume" and applies it to effects.
    void ChangeSFXVolume(float v);
    /// The stored music volume, 0.5 when missing.
    float musicVolume() const;
    void SetMusicVolume(float v);
    /// The stored effect volume, 1 when missing.
    float sfxVolume() const;
    void SetSFXVolume(float v);

    /// Toggles `mute`, stores it under "Mute" (1 or 0), commits the store, then stops the
    /// music (muted) or plays `currentTrack` again (unmuted).
    void MuteButton();

    /// Fades the music out (when a clip is on the channel), puts `to` on the channel and
    /// fades it in, all on real time. Muted or no clip: the music stops after the fade out.
    host::Routine CrossFade(host::AudioClip to);
    /// Empties `mixBuffer` every `mixBufferClearDelay` seconds of real time, for the whole run.
    host::Routine MixBufferRoutine();

    /// "Music Volume" × `ProjectParameters::main->music_volume_max` (0.4 without parameters).
    float EffectiveMusicVolume() const;
    /// The clip on the music channel (empty when stopped).
    const host::AudioClip& musicClip() const { return musicClip_; }

    host::Audio& output() const { return *output_; }
    host::KeyValueStore& store() const { return *store_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShotNow(const std::string& clip);
    int PickVariant(int count);

    std::unique_ptr<host::Audio> ownedOutput_;
    std::unique_ptr<host::KeyValueStore> ownedStore_;
    host::Audio* output_ = nullptr;
    host::KeyValueStore* store_ = nullptr;
    host::AudioClip musicClip_;
    float sfxPlayerVolume_ = 1.0f;
    /// Which variant of a sound plays is cosmetic: it draws from its own sequence so the
    /// game's seeded random stays the same with or without sound.
    std::uint32_t variantSeed_ = 0x2545F491u;
};

}  // namespace Zarvo
