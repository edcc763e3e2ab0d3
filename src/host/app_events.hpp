#pragma once

#include <functional>
#include <map>
#include <utility>

namespace host {

/// The application's place in the platform's life cycle: sent to the background (a phone's
/// home button, a minimised window) and back, and asked to quit. The backend reports these;
/// game code listens, e.g. to save the profile before the process may be killed.
class AppEvents {
  public:
    using PauseListener = std::function<void(bool paused)>;
    using QuitListener = std::function<void()>;

    static AppEvents& Get() {
        static AppEvents events;
        return events;
    }

    /// Registers `listener`; the returned id removes it again. Listeners run in the order
    /// they were added.
    int AddPauseListener(PauseListener listener) {
        pauseListeners_[++lastId_] = std::move(listener);
        return lastId_;
    }
    int AddQuitListener(QuitListener listener) {
        quitListeners_[++lastId_] = std::move(listener);
        return lastId_;
    }
    void RemoveListener(int id) {
        pauseListeners_.erase(id);
        quitListeners_.erase(id);
    }

    /// True between a pause notification and the matching resume.
    bool paused() const { return paused_; }

    /// Called by the backend. Repeated notifications of the same state are dropped, so each
    /// listener hears alternating pause and resume calls.
    void NotifyPause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        auto listeners = pauseListeners_;  // a listener may remove itself
        for (auto& [id, listener] : listeners)
            listener(paused);
    }
    void NotifyQuit() {
        auto listeners = quitListeners_;
        for (auto& [id, listener] : listeners)
            listener();
    }

    /// Back to no listeners and not paused (tests, a new scene).
    void Reset() {
        pauseListeners_.clear();
        quitListeners_.clear();
        paused_ = false;
    }

  private:
    std::map<int, PauseListener> pauseListeners_;
    std::map<int, QuitListener> quitListeners_;
    int lastId_ = 0;
    bool paused_ = false;
};

}  // namespace host
