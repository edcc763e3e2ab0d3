#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace host {

/// A list of callbacks invoked together: a button's click, a slider's change, "a page was
/// shown". Listeners run in the order they were added. A listener may add or remove
/// listeners (itself included) while the event runs; the change applies from the next
/// Invoke.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Adds `listener` and returns an id that removes it again. An empty function is kept
    /// (it does nothing) so ids stay meaningful.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    int operator+=(Listener listener) { return AddListener(std::move(listener)); }

    /// Removes the listener added with `id`; unknown ids are ignored.
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    std::size_t listenerCount() const { return listeners_.size(); }

    /// Calls every listener with `args`.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;  // listeners may change the list
        for (const Entry& e : snapshot) {
            if (e.listener) e.listener(args...);
        }
    }

  private:
    struct Entry {
        int id = 0;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace host
