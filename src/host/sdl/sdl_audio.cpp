#include "host/sdl/sdl_audio.hpp"

#include "host/log.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {

constexpr int kMusicChannel = 0;  // reserved: effects never take it

int MixVolume(float volume) {
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

bool Plausible(const PcmClip& pcm) {
    return pcm.channels >= 1 && pcm.channels <= 8 && pcm.sampleRate >= 1000 &&
           pcm.sampleRate <= 384000 && !pcm.samples.empty() &&
           pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0 &&
           pcm.samples.size() < (std::size_t{1} << 28);
}

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound: ") + SDL_GetError() + "; playing silently");
        return;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    // 1024 frames (23 ms) of buffer: short enough for taps, long enough that a cascade of
    // crushes mixes without crackle. The mixer works in mono 16-bit, whatever the speakers:
    // every sound the game makes is mono, so a stereo mix would only hold each sample twice.
    // SDL copies the mix to every speaker, at the same level, on its own audio thread.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        Log::Warning(std::string("no sound device: ") + Mix_GetError() + "; playing silently");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return;
    }
    open_ = true;
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    Mix_AllocateChannels(kEffectChannels + 1);
    Mix_ReserveChannels(1);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [id, clip] : clips_) {
            if (clip->chunk) Mix_FreeChunk(clip->chunk);
        }
        clips_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClip SdlAudio::Register(std::string name, std::unique_ptr<Clip> clip) {
    const int id = ++lastId_;
    clips_[id] = std::move(clip);
    return AudioClip{id, std::move(name)};
}

AudioClip SdlAudio::AddClip(std::string name, PcmClip pcm) {
    if (!Plausible(pcm)) {
        Log::Warning("sound '" + name + "' has no usable samples (rate " +
                     std::to_string(pcm.sampleRate) + ", " + std::to_string(pcm.channels) +
                     " channels, " + std::to_string(pcm.samples.size()) + " samples); not added");
        return {};
    }
    auto clip = std::make_unique<Clip>();
    if (open_) {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(pcm.channels), pcm.sampleRate,
                              format_, static_cast<Uint8>(channels_), frequency_) < 0) {
            Log::Warning("sound '" + name + "' cannot be converted: " + SDL_GetError());
            return {};
        }
        for (float& s : pcm.samples)
            s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Converted where the samples already are (grown only when a step needs more room),
        // then copied once into a buffer of exactly the device bytes: the chunk plays from
        // that copy, the only one kept.
        cvt.len = static_cast<int>(pcm.samples.size() * sizeof(float));
        const std::size_t room =
            static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult);
        pcm.samples.resize((room + sizeof(float) - 1) / sizeof(float));
        cvt.buf = reinterpret_cast<Uint8*>(pcm.samples.data());
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("sound '" + name + "' cannot be converted: " + SDL_GetError());
            return {};
        }
        const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
        clip->samples.assign(cvt.buf, cvt.buf + bytes);
        clip->chunk = Mix_QuickLoad_RAW(clip->samples.data(), static_cast<Uint32>(bytes));
    }
    return Register(std::move(name), std::move(clip));
}

AudioClip SdlAudio::LoadClip(std::string name, std::string_view bytes, std::string_view extension) {
    if (!open_) return {};
    if (extension != ".wav" && extension != ".ogg") {
        Log::Warning("sound '" + name + "': unknown sound format '" + std::string(extension) + "'");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Warning("sound '" + name + "' (" + std::string(extension) +
                     ") cannot be decoded: " + Mix_GetError());
        return {};
    }
    auto clip = std::make_unique<Clip>();
    clip->chunk = chunk;
    return Register(std::move(name), std::move(clip));
}

void SdlAudio::RemoveClip(const AudioClip& clip) {
    auto it = clips_.find(clip.id);
    if (it == clips_.end()) return;
    // Freeing the chunk first stops every channel playing it, under the mixer's lock; only
    // then may the samples it points into go.
    if (it->second->chunk) Mix_FreeChunk(it->second->chunk);
    clips_.erase(it);
}

Mix_Chunk* SdlAudio::ChunkOf(const AudioClip& clip) const {
    auto it = clips_.find(clip.id);
    return it == clips_.end() ? nullptr : it->second->chunk;
}

void SdlAudio::PlayEffect(const AudioClip& clip, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    // All channels busy: the newest sound waits for nothing and is dropped.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudio::PlayMusic(const AudioClip& clip) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
    Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (open_) Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
}

void SdlAudio::StopMusic() {
    if (open_) Mix_HaltChannel(kMusicChannel);
}

int SdlAudio::playingEffects() const {
    if (!open_) return 0;
    return Mix_Playing(-1) - Mix_Playing(kMusicChannel);
}

std::size_t SdlAudio::heldBytes() const {
    std::size_t bytes = 0;
    for (const auto& [id, clip] : clips_) {
        if (clip->chunk) bytes += clip->chunk->alen;
    }
    return bytes;
}

bool SdlAudio::musicPlaying() const {
    return open_ && Mix_Playing(kMusicChannel) != 0;
}

}  // namespace host::sdl
