/*
 * Plays named effects and one cross-faded music track, with volumes and the mute switch held in
 * the key-value store. Awake checks the stored volumes, applies them and starts the routine that
 * empties `mixBuffer`; Shot consults that buffer to drop repeats. PlayMusic hands the chosen clip
 * to CrossFade, which works over several frames and reads the volume and `mute` anew as it goes.
 * MuteButton goes through the same PlayMusic path.
 */
#include "services/audio_assistant.hpp"

#include "grid/project_parameters.hpp"
#include "host/log.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/weak.hpp"
#include "ui/mute_icon.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace Zarvo {

AudioAssistant* AudioAssistant::main = nullptr;
std::vector<std::string> AudioAssistant::mixBuffer;
float AudioAssistant::mixBufferClearDelay = 0.05f;

namespace {

// Only the value 1 means muted.
constexpr const char* kMuteKey = "Mute";
constexpr float kDefaultMusicVolumeMax = 0.4f;

float Clamp01(float v) {
    // NaN needs its own test because std::clamp would return it unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

/// A stored volume, or `fallback` when the key is missing. A hand-edited or damaged setting
/// (text, a number outside 0..1) is named in the log and read as the nearest sane value.
float ReadVolume(const host::KeyValueStore& store, const char* key, float fallback) {
    if (!store.HasKey(key)) return fallback;
    if (!store.GetString(key).empty()) {
        host::Log::Warning(std::string("settings: \"") + key +
                           "\" holds text, not a volume; using " + std::to_string(fallback));
        return fallback;
    }
    float v = store.GetFloat(key);
    // A volume saved as an integer may read as 0 through GetFloat, so a non-zero integer reading
    // takes over: 5 becomes 5.0 and is then clamped to 1 below.
    if (v == 0.0f && store.GetInt(key) != 0) v = static_cast<float>(store.GetInt(key));
    if (std::isnan(v)) {
        host::Log::Warning(std::string("settings: \"") + key + "\" is not a number; using " +
                           std::to_string(fallback));
        return fallback;
    }
    if (v < 0.0f || v > 1.0f) {
        host::Log::Warning(std::string("settings: \"") + key + "\" is " + std::to_string(v) +
                           ", outside 0..1; clamped");
        return Clamp01(v);
    }
    return v;
}

}  // namespace

AudioAssistant::AudioAssistant(host::Audio& output, host::KeyValueStore& store)
    : output_(&output), store_(&store) {}

AudioAssistant::AudioAssistant()
    : ownedOutput_(std::make_unique<host::SilentAudio>()),
      ownedStore_(std::make_unique<host::MemoryKeyValueStore>()) {
    // From here on the rest of the class uses the raw pointers and need not know whether the
    // objects are owned or passed in.
    output_ = ownedOutput_.get();
    store_ = ownedStore_.get();
}

void AudioAssistant::Awake() {
    main = this;
    const float sfx = ReadVolume(*store_, kSfxVolumeKey, kDefaultSfxVolume);
    const float music = ReadVolume(*store_, kMusicVolumeKey, kDefaultMusicVolume);
    // Writing back gives a missing key its default and replaces a rejected value, so later reads
    // of the store get the checked number.
    store_->SetFloat(kSfxVolumeKey, sfx);
    store_->SetFloat(kMusicVolumeKey, music);
    ChangeMusicVolume(music);
    ChangeSFXVolume(sfx);
    StartRoutine(MixBufferRoutine());
    mute = store_->GetInt(kMuteKey) == 1;
}

void AudioAssistant::OnDestroy() {
    mixBuffer.clear();
    // An instance that a later one has replaced must neither clear `main` nor stop the music.
    if (main != this) return;
    main = nullptr;
    output_->StopMusic();
}

void AudioAssistant::Shot(const std::string& clip) {
    if (main) main->ShotNow(clip);
}

void AudioAssistant::ShotNow(const std::string& clip) {
    const Sound* sound = GetSoundByName(clip);
    if (!sound) return;
    if (std::find(mixBuffer.begin(), mixBuffer.end(), clip) != mixBuffer.end()) return;
    // Tested before the name is buffered, so a sound without clips leaves no entry behind.
    if (sound->clips.empty()) return;
    mixBuffer.push_back(clip);
    const int index = PickVariant(static_cast<int>(sound->clips.size()));
    output_->PlayEffect(sound->clips[static_cast<std::size_t>(index)], sfxPlayerVolume_);
}

int AudioAssistant::PickVariant(int count) {
    // A single variant returns without advancing the sequence.
    if (count <= 1) return 0;
    // xorshift32: a private cosmetic sequence.
    variantSeed_ ^= variantSeed_ << 13;
    variantSeed_ ^= variantSeed_ >> 17;
    variantSeed_ ^= variantSeed_ << 5;
    return static_cast<int>(variantSeed_ % static_cast<std::uint32_t>(count));
}

// The buffer is emptied on a common timer, not per name. With a delay of 0.05 and frames of 0.02 s
// it clears on the third frame, at 0.06; an effect played just before that can sound again right
// after it.
host::Routine AudioAssistant::MixBufferRoutine() {
    float elapsed = 0.0f;
    while (true) {
        co_await host::NextFrame();
        elapsed += host::Time::unscaledDeltaTime();
        if (elapsed >= mixBufferClearDelay) {
            mixBuffer.clear();
            elapsed = 0.0f;
        }
    }
}

const AudioAssistant::Sound* AudioAssistant::GetSoundByName(std::string_view name) const {
    for (const Sound& sound : sounds) {
        if (sound.name == name) return &sound;
    }
    return nullptr;
}

void AudioAssistant::PlayMusic(const std::string& trackName) {
    // Remembered even while muted, so that MuteButton can start the track asked for last. An empty
    // name leaves the earlier one in place.
    if (!trackName.empty()) currentTrack = trackName;
    host::AudioClip target;
    if (!trackName.empty()) {
        for (const MusicTrack& track : tracks) {
            if (track.name == trackName) target = track.track;
        }
    }
    StartRoutine(CrossFade(target));
}

host::Routine AudioAssistant::CrossFade(host::AudioClip to) {
    // The component can be destroyed while the routine waits for a frame, so `self` is tested
    // after each wait before any member is used.
    host::Weak<AudioAssistant> self(this);
    if (musicClip_) {
        for (float remaining = kFadeSeconds; remaining > 0.0f;
             remaining -= host::Time::unscaledDeltaTime()) {
            // The volume is computed anew each frame, so a change made during the fade is heard.
            // With 0.15 s of 0.3 left, the music plays at half of it.
            self->output_->SetMusicVolume(self->EffectiveMusicVolume() * remaining / kFadeSeconds);
            co_await host::NextFrame();
            if (!self) co_return;
        }
    }
    // `mute` is read after the fade out, so a switch made during the fade still counts.
    if (!to || self->mute) {
        self->output_->StopMusic();
        self->musicClip_ = {};
        co_return;
    }
    // A clip already on the channel is not started again; it only fades back in.
    if (!(self->musicClip_ == to)) {
        self->musicClip_ = to;
        self->output_->PlayMusic(to);
    }
    for (float elapsed = 0.0f; elapsed < kFadeSeconds; elapsed += host::Time::unscaledDeltaTime()) {
        self->output_->SetMusicVolume(self->EffectiveMusicVolume() * elapsed / kFadeSeconds);
        co_await host::NextFrame();
        if (!self) co_return;
    }
    // The loop ends without having set the full volume, so it is set here.
    self->output_->SetMusicVolume(self->EffectiveMusicVolume());
}

float AudioAssistant::EffectiveMusicVolume() const {
    float max = kDefaultMusicVolumeMax;
    if (ProjectParameters::main) max = ProjectParameters::main->music_volume_max;
    // With the defaults this is 0.5 × 0.4 = 0.2.
    return musicVolume() * max;
}

void AudioAssistant::ChangeMusicVolume(float v) {
    SetMusicVolume(v);
    output_->SetMusicVolume(EffectiveMusicVolume());
}

void AudioAssistant::ChangeSFXVolume(float v) {
    SetSFXVolume(v);
    // ShotNow uses this cached copy, so SetSFXVolume alone changes the stored setting but not the
    // effects being played.
    sfxPlayerVolume_ = sfxVolume();
}

float AudioAssistant::musicVolume() const {
    return store_->HasKey(kMusicVolumeKey) ? Clamp01(store_->GetFloat(kMusicVolumeKey))
                                           : kDefaultMusicVolume;
}

void AudioAssistant::SetMusicVolume(float v) {
    store_->SetFloat(kMusicVolumeKey, Clamp01(v));
}

float AudioAssistant::sfxVolume() const {
    return store_->HasKey(kSfxVolumeKey) ? Clamp01(store_->GetFloat(kSfxVolumeKey))
                                         : kDefaultSfxVolume;
}

void AudioAssistant::SetSFXVolume(float v) {
    store_->SetFloat(kSfxVolumeKey, Clamp01(v));
}

void AudioAssistant::MuteButton() {
    mute = !mute;
    store_->SetInt(kMuteKey, mute ? 1 : 0);
    store_->Commit();
    for (MuteIcon* icon : scene().FindAll<MuteIcon>(true))
        icon->UpdateIcon();
    // The empty name fades the music out and keeps `currentTrack` for the next unmute.
    PlayMusic(mute ? std::string() : currentTrack);
}

}  // namespace Zarvo
