#include "services/sound_bank_loader.hpp"

#include "host/log.hpp"
#include "host/time.hpp"

#include <algorithm>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Zarvo {

namespace {

// The float samples a sound is rendered into are the largest blocks the game allocates, and
// glibc keeps the pages of freed blocks in the middle of its heap; once the device holds the
// sounds (or a track is let go) those pages go back.
void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

AudioAssistant::MusicTrack* TrackNamed(AudioAssistant& assistant, const std::string& name) {
    AudioAssistant::MusicTrack* found = nullptr;
    // The last of a name, as AudioAssistant::PlayMusic picks it.
    for (AudioAssistant::MusicTrack& track : assistant.tracks) {
        if (track.name == name) found = &track;
    }
    return found;
}

}  // namespace

SoundBankLoader::SoundBankLoader(AudioAssistant& assistant, const host::Resources& content,
                                 std::vector<std::string> first)
    : assistant_(&assistant) {
    SoundBank::Plan plan = SoundBank::Prepare(content, assistant.output());
    assistant.sounds = std::move(plan.contents.sounds);
    assistant.tracks = std::move(plan.contents.tracks);
    faults_ = std::move(plan.contents.faults);
    for (const std::string& fault : faults_)
        host::Log::Warning(fault);

    jobs_ = std::move(plan.jobs);
    states_.assign(jobs_.size(), State::Unmade);
    unwanted_.assign(jobs_.size(), 0.0f);
    unmade_ = jobs_.size();
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (jobs_[i].isTrack) tracks_.push_back(i);
    }
    for (const std::string& name : first) {
        for (std::size_t i = 0; i < jobs_.size(); ++i) {
            if (!jobs_[i].isTrack && jobs_[i].name == name && states_[i] == State::Unmade)
                Ask(i, false);
        }
    }
    AskForCurrentTrack(assistant, false);
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (!jobs_[i].isTrack && states_[i] == State::Unmade) Ask(i, false);
    }
    if constexpr (kThreaded) {
        if (!jobs_.empty()) worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
    }
}

SoundBankLoader::~SoundBankLoader() {
    Stop();
}

void SoundBankLoader::Ask(std::size_t job, bool urgent) {
    states_[job] = State::Making;
    ++making_;
    Made blank{job, jobs_[job].Silent()};
    {
        const std::lock_guard lock(mutex_);
        if (urgent) {
            // Without a worker the first sound may be half made: the urgent one comes next.
            auto at = queue_.begin();
            if (!kThreaded && sliceNext_ > 0 && at != queue_.end()) ++at;
            queue_.insert(at, std::move(blank));
        } else {
            queue_.push_back(std::move(blank));
        }
    }
    wake_.notify_one();
}

void SoundBankLoader::AskForCurrentTrack(const AudioAssistant& assistant, bool urgent) {
    for (std::size_t i : tracks_) {
        if (states_[i] == State::Unmade && jobs_[i].name == assistant.currentTrack) Ask(i, urgent);
    }
}

void SoundBankLoader::Work([[maybe_unused]] std::stop_token stop) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No worker here; RenderSlice does the work.
#else
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested() && wake_.wait(lock, stop, [&] { return !queue_.empty(); })) {
        Made sound = std::move(queue_.front());
        queue_.pop_front();
        working_ = true;
        lock.unlock();
        jobs_[sound.job].Render(sound.clips, stop);
        lock.lock();
        working_ = false;
        if (stop.stop_requested()) break;
        finished_.push_back(std::move(sound));
        made_.notify_all();
    }
#endif
}

void SoundBankLoader::RenderSlice() {
    if (queue_.empty()) return;
    Made& sound = queue_.front();
    if (!jobs_[sound.job].RenderPart(sound.clips, sliceNext_, kSliceSamples)) return;
    finished_.push_back(std::move(sound));
    queue_.pop_front();
    sliceNext_ = 0;
}

void SoundBankLoader::AwaitWorker() {
    if constexpr (!kThreaded) {
        // Nobody else would finish it: the sound first in the queue is made now.
        while (!queue_.empty() && finished_.empty())
            RenderSlice();
        return;
    }
    std::unique_lock lock(mutex_);
    made_.wait(lock,
               [&] { return !finished_.empty() || (queue_.empty() && !working_) || stopped_; });
}

void SoundBankLoader::Update() {
    AudioAssistant* assistant = assistant_.get();
    if (!assistant) {
        // Nobody is left to play the sounds.
        Destroy();
        return;
    }
    // A page on screen now wants its music: it goes before the effects still to make.
    AskForCurrentTrack(*assistant, true);
    if constexpr (!kThreaded) RenderSlice();
    if (making_ > 0) HandOver(*assistant);
    StartWaitingMusic(*assistant);
    LetGoOfUnwantedTracks(*assistant);
    if (tracks_.empty() && unmade_ == 0) Destroy();
}

void SoundBankLoader::HandOver(AudioAssistant& assistant) {
    std::vector<Made> made;
    {
        const std::lock_guard lock(mutex_);
        made.swap(finished_);
    }
    if (made.empty()) return;
    for (Made& m : made) {
        --making_;
        --unmade_;
        states_[m.job] = State::Made;
        unwanted_[m.job] = 0.0f;
        const SoundBank::Job& job = jobs_[m.job];
        if (!SoundBank::Deliver(job, std::move(m.clips), assistant.output(), assistant.sounds,
                                assistant.tracks))
            continue;
        if (job.isTrack && job.name == assistant.currentTrack) waitingMusic_ = job.name;
    }
    made.clear();
    if (making_ == 0) ReturnFreedPages();
}

void SoundBankLoader::StartWaitingMusic(AudioAssistant& assistant) {
    if (waitingMusic_.empty()) return;
    const AudioAssistant::MusicTrack* track = TrackNamed(assistant, waitingMusic_);
    // Another page took over, the player muted the music (unmuting plays the track, now
    // there), or the track is already on.
    if (assistant.currentTrack != waitingMusic_ || assistant.mute || !track || !track->track ||
        assistant.musicClip() == track->track) {
        waitingMusic_.clear();
        return;
    }
    // The page that asked for the track faded the music before it out to silence; the track
    // fades in once that is over, rather than over it.
    if (assistant.musicClip()) return;
    assistant.PlayMusic(waitingMusic_);
    waitingMusic_.clear();
}

void SoundBankLoader::LetGoOfUnwantedTracks(AudioAssistant& assistant) {
    bool freed = false;
    for (std::size_t i : tracks_) {
        if (states_[i] != State::Made) continue;
        AudioAssistant::MusicTrack* track = TrackNamed(assistant, jobs_[i].name);
        if (!track || !track->track) continue;
        if (track->name == assistant.currentTrack || assistant.musicClip() == track->track) {
            unwanted_[i] = 0.0f;
            continue;
        }
        unwanted_[i] += host::Time::unscaledDeltaTime();
        if (unwanted_[i] < kLetGoSeconds) continue;
        assistant.output().RemoveClip(track->track);
        track->track = {};
        states_[i] = State::Unmade;
        ++unmade_;
        freed = true;
    }
    if (freed) ReturnFreedPages();
}

void SoundBankLoader::OnDestroy() {
    Stop();
}

void SoundBankLoader::Stop() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
        sliceNext_ = 0;
        finished_.clear();
    }
    made_.notify_all();
}

}  // namespace Zarvo
