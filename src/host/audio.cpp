/*
 * Implements clip length and two audio backends that make no sound. Both hand out handles from a
 * counter of their own, so a handle means something only to the backend that issued it. The
 * recording one logs registrations and accepted plays in memory, and its removal marks decide
 * which later plays count.
 */
#include "host/audio.hpp"

#include <algorithm>
#include <utility>

namespace host {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
bool KnownExtension(std::string_view extension) {
    return extension == ".wav" || extension == ".ogg" || extension == "wav" || extension == "ogg";
}
}  // namespace

float PcmClip::duration() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0f;
    // The integer division drops an incomplete last frame: 5 samples in 2 channels count as 2
    // frames.
    return static_cast<float>(samples.size() / static_cast<std::size_t>(channels)) /
           static_cast<float>(sampleRate);
}

AudioClip SilentAudio::AddClip(std::string name, PcmClip) {
    // Incrementing first makes the first id 1, keeping 0 for the empty handle.
    return AudioClip{++lastId_, std::move(name)};
}

AudioClip SilentAudio::LoadClip(std::string name, std::string_view, std::string_view extension) {
    if (!KnownExtension(extension)) return {};
    return AudioClip{++lastId_, std::move(name)};
}

AudioClip RecordingAudio::AddClip(std::string name, PcmClip pcm) {
    AudioClip clip{++lastId_, std::move(name)};
    pcm_[clip.id] = std::move(pcm);
    registered_.push_back({clip, false, {}});
    return clip;
}

AudioClip RecordingAudio::LoadClip(std::string name, std::string_view bytes,
                                   std::string_view extension) {
    if (!KnownExtension(extension)) return {};
    AudioClip clip{++lastId_, std::move(name)};
    registered_.push_back({clip, true, std::string(bytes)});
    return clip;
}

void RecordingAudio::RemoveClip(const AudioClip& clip) {
    for (Registered& r : registered_) {
        // The entry stays in the list, since Playable needs the mark to refuse this handle later.
        if (r.clip == clip && clip) r.removed = true;
    }
    pcm_.erase(clip.id);
    if (clip && musicId_ == clip.id) StopMusic();
}

bool RecordingAudio::Playable(const AudioClip& clip) const {
    if (!clip) return false;
    // Only a removal mark refuses a handle; an id with no entry here passes.
    return std::none_of(registered_.begin(), registered_.end(),
                        [&](const Registered& r) { return r.clip == clip && r.removed; });
}

void RecordingAudio::PlayEffect(const AudioClip& clip, float volume) {
    if (!Playable(clip)) return;
    effects.push_back({clip.name, Clamp01(volume)});
}

void RecordingAudio::PlayMusic(const AudioClip& clip) {
    if (!clip) {
        StopMusic();
        return;
    }
    // Unlike an empty handle, a removed one leaves the current music playing and musicStarts
    // unchanged.
    if (!Playable(clip)) return;
    musicClip = clip.name;
    musicId_ = clip.id;
    musicPlaying = true;
    ++musicStarts;
}

void RecordingAudio::SetMusicVolume(float volume) {
    musicVolume = Clamp01(volume);
}

void RecordingAudio::StopMusic() {
    musicClip.clear();
    musicId_ = 0;
    musicPlaying = false;
}

int RecordingAudio::CountEffect(std::string_view name) const {
    return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                          [&](const Played& p) { return p.clip == name; }));
}

// The pointer stays valid while other clips come and go, until this clip is removed.
const PcmClip* RecordingAudio::Pcm(int id) const {
    auto it = pcm_.find(id);
    return it == pcm_.end() ? nullptr : &it->second;
}

}  // namespace host
