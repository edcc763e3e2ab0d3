/*
 * Shows a word over the board when one move's matches reach a configured threshold. A routine
 * started at each enable waits for the session's swap counter to change, notes the match count,
 * waits on CanIWait, and looks up the word for the difference. The label is hidden except while a
 * word plays, and the routine then loops back for the next swap.
 */
#include "hud/combo_feedback.hpp"

#include "grid/utils.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

ComboFeedback* ComboFeedback::main = nullptr;

namespace {

const std::vector<ComboFeedbackEntry>& Feedbacks() {
    static const std::vector<ComboFeedbackEntry> none;
    return ProjectParameters::main ? ProjectParameters::main->feedbacks : none;
}

}  // namespace

const ComboFeedbackEntry* ComboFeedback::For(const std::vector<ComboFeedbackEntry>& feedbacks,
                                             std::int32_t matches) {
    const ComboFeedbackEntry* best = nullptr;
    for (const ComboFeedbackEntry& entry : feedbacks) {
        // Entries may come in any order; on equal thresholds the later one wins. With thresholds
        // 5, 8 and 12, 9 matches pick the 8 entry.
        if (matches >= entry.matches && (!best || entry.matches >= best->matches)) best = &entry;
    }
    return best;
}

std::vector<std::string> ComboFeedback::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const ComboFeedbackEntry& entry : Feedbacks())
        keys.push_back(entry.text);
    return keys;
}

void ComboFeedback::Awake() {
    main = this;
    if (!anim) anim = node().GetComponent<host::Animation>();
    if (!text) text = node().GetComponentInChildren<host::UILabel>(true);
    Hide();
}

void ComboFeedback::OnDestroy() {
    // A newer instance may already have replaced this one; its pointer must survive.
    if (main == this) main = nullptr;
}

void ComboFeedback::OnEnable() {
    // One watch at a time, however often the head-up display comes back.
    StopAllRoutines();
    Hide();
    StartRoutine(Watch());
}

void ComboFeedback::Hide() {
    if (host::UILabel* label = text.get()) label->node().SetActive(false);
}

host::Routine ComboFeedback::Watch() {
    const SessionAssistant* session = SessionAssistant::main;
    if (!session) co_return;
    // The starting count is the baseline, so swaps made before this enable earn no word.
    std::int32_t swaps = session->swapEvent;
    while (true) {
        while (!SessionAssistant::main || SessionAssistant::main->swapEvent == swaps)
            co_await host::NextFrame();
        swaps = SessionAssistant::main->swapEvent;
        const std::int32_t matches = SessionAssistant::main->matchCount;
        co_await host::NextFrame();
        co_await Utils::WaitFor(
            [] { return SessionAssistant::main && SessionAssistant::main->CanIWait(); }, 0.5f);
        if (!SessionAssistant::main) co_return;
        // The difference counts from the swap on: 40 noted then and 47 now looks up 7.
        const ComboFeedbackEntry* word =
            For(Feedbacks(), SessionAssistant::main->matchCount - matches);
        host::UILabel* label = text.get();
        if (!word || !label) continue;
        label->text =
            LocalizationAssistant::main ? (*LocalizationAssistant::main)[word->text] : word->text;
        label->node().SetActive(true);
        if (!word->audioClipName.empty()) AudioAssistant::Shot(word->audioClipName);
        if (host::Animation* a = anim.get()) {
            a->Play(kClip);
            // Read through the weak handle every frame, as the animation may be freed while this
            // routine is suspended.
            while (anim && anim->IsPlaying(kClip))
                co_await host::NextFrame();
        }
        Hide();
    }
}

}  // namespace Zarvo
