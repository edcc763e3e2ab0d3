#pragma once

#include "host/audio.hpp"
#include "host/component.hpp"
#include "host/resources.hpp"
#include "host/weak.hpp"
#include "services/audio_assistant.hpp"
#include "services/sound_bank.hpp"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Zarvo {

/// Whether this build has threads: the browser's has none.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kSoundWorkerThread = false;
#else
inline constexpr bool kSoundWorkerThread = true;
#endif

/// Makes the sound bank while the game runs: synthesis takes a good fraction of a second, and
/// the window must answer the player meanwhile. The recipes are read and the sound files
/// registered at once; the effects are then synthesised on a worker thread, and each frame
/// hands what is finished to the audio device on the main thread (the device is not
/// thread-safe, and neither is the scene).
///
/// A music loop is megabytes of samples, so only the one a page wants is kept: a track is
/// made when a page asks for it (`AudioAssistant::currentTrack`), and let go once another
/// has taken over for `kLetGoSeconds`, to be made again when a page asks for it again.
/// Until its clips arrive an effect is known to the assistant but plays nothing; the track
/// asked for starts as soon as it is there.
///
/// A page without threads (the browser build) makes the sounds on the main thread instead,
/// a slice of about `kSliceSamples` samples each frame, so no frame stalls on a music loop.
///
/// With music to look after the loader stays for the whole game; otherwise it removes itself
/// once every effect is made. Destroying it stops the worker within a note and waits for it.
class SoundBankLoader final : public host::Component {
  public:
    /// Reads `content` now and gives `assistant` its sounds and tracks (as SoundBank::LoadInto
    /// does, faults logged as warnings), those to synthesise still without clips. The effects
    /// named in `first` are made before all else, in that order, then the track the assistant
    /// asks for, then the other effects.
    SoundBankLoader(AudioAssistant& assistant, const host::Resources& content,
                    std::vector<std::string> first = {"UIButton"});
    ~SoundBankLoader() override;

    /// The faults of the content, as SoundBank::LoadInto returns them.
    const std::vector<std::string>& faults() const { return faults_; }
    /// Seconds of real time a track is kept after another took over: longer than the two
    /// fades of a page change, so no fade still holds its clip.
    static constexpr float kLetGoSeconds = 1.0f;
    static_assert(kLetGoSeconds > 2.0f * AudioAssistant::kFadeSeconds);
    /// Samples of sound made per frame where there is no worker thread: a few milliseconds.
    static constexpr long kSliceSamples = 24000;
    /// Whether the sounds are made on a worker thread (else a slice each frame).
    static constexpr bool kThreaded = kSoundWorkerThread;

    /// Sounds asked of the worker and not yet handed to the assistant.
    std::size_t making() const { return making_; }
    /// Sounds the assistant has no samples of: not yet made, or let go.
    std::size_t unmade() const { return unmade_; }

    /// Blocks until the worker has finished a sound that the next frame hands over, or has
    /// nothing left to make: lets a caller step frames up to a sound without guessing at how
    /// long synthesis takes.
    void AwaitWorker();

    /// Asks for the track the assistant wants, hands the finished sounds over, starts the
    /// music that waited for its track, and lets go of the tracks no page wants.
    void Update() override;
    void OnDestroy() override;

  private:
    struct Made {
        std::size_t job = 0;
        std::vector<host::PcmClip> clips;
    };

    enum class State { Unmade, Making, Made };

    void Ask(std::size_t job, bool urgent);
    void AskForCurrentTrack(const AudioAssistant& assistant, bool urgent);
    void HandOver(AudioAssistant& assistant);
    void StartWaitingMusic(AudioAssistant& assistant);
    void LetGoOfUnwantedTracks(AudioAssistant& assistant);
    void Work(std::stop_token stop);
    /// Without a worker: the next slice of the sound first in the queue.
    void RenderSlice();
    void Stop();

    host::Weak<AudioAssistant> assistant_;
    std::vector<std::string> faults_;
    /// Read by the worker, never changed once it runs.
    std::vector<SoundBank::Job> jobs_;

    // Main thread only.
    std::vector<State> states_;        ///< per job
    std::vector<std::size_t> tracks_;  ///< the jobs that make music
    std::vector<float> unwanted_;      ///< per job: seconds a made track has not been wanted
    std::size_t making_ = 0;
    std::size_t unmade_ = 0;
    std::string waitingMusic_;  ///< a track made after its page asked for it, not yet started

    std::mutex mutex_;
    std::condition_variable_any wake_;  ///< the worker: something was asked of it
    std::condition_variable made_;      ///< AwaitWorker: something finished, or nothing left
    // Guarded by mutex_. Each sound's samples are allocated on the main thread when it is
    // asked for, and freed there once handed over: memory the worker allocated itself would
    // stay with its heap after the sound is gone.
    std::deque<Made> queue_;
    std::vector<Made> finished_;
    bool working_ = false;
    bool stopped_ = false;
    std::size_t sliceNext_ = 0;  ///< without a worker: the next step of the queue's first sound

    /// Last: it stops and joins before the members it uses go.
    std::jthread worker_;
};

}  // namespace Zarvo
