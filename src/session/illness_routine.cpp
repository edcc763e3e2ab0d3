#include "chips/weed.hpp"
#include "grid/utils.hpp"
#include "host/routine.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

host::Routine SessionAssistant::IllnessRoutine() {
    std::int32_t handled = swapEvent;
    Weed::seed = 0;
    Weed::lastWeedCrush = swapEvent;
    co_await host::Wait(1.0);
    while (!Weed::all.empty()) {
        co_await Utils::WaitFor([this, handled] { return swapEvent > handled; }, 0.1f);
        handled = swapEvent;
        // Resting is not enough: the resolution loop looks again only 0.2 s after chips
        // land, and weed grown in between could be crushed by the same move's cascade.
        co_await Utils::WaitFor([this] { return BoardSettled(); }, 0.1f);
        // Every move since the last weed destruction owes one growth.
        if (Weed::lastWeedCrush < swapEvent) {
            Weed::seed += swapEvent - Weed::lastWeedCrush;
            Weed::lastWeedCrush = swapEvent;
        }
        Weed::Grow();
    }
}

}  // namespace Zarvo
