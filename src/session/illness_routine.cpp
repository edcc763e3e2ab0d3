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
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.1f);
        // Every move since the last weed destruction owes one growth.
        if (Weed::lastWeedCrush < swapEvent) {
            Weed::seed += swapEvent - Weed::lastWeedCrush;
            Weed::lastWeedCrush = swapEvent;
        }
        Weed::Grow();
    }
}

}  // namespace Zarvo
