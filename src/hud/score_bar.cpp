/*
 * Moves a shown score towards the session's score, sizes the fill from it and awards stars as it
 * passes their thresholds. The static event links the bar to its stars: Update raises the
 * session's count, then invokes the event, and the star of that type plays its clip. Notches and
 * fill share one scale, the third star's score.
 */
#include "hud/score_bar.hpp"

#include "grid/level_profile.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "host/ui_image.hpp"
#include "host/ui_rect.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>

namespace Zarvo {

host::UIEvent<StarType> ScoreBar::onStarGet;

namespace {

// Of the third star's score, per second of real time.
constexpr float kPace = 0.3f;

// Never below 1, because the fill's share and the notch's share are divided by it.
float Top() {
    const LevelProfile* level = LevelProfile::main.get();
    return level ? static_cast<float>(std::max(1, level->thirdStarScore)) : 1.0f;
}

}  // namespace

std::int32_t ScoreBar::Threshold(StarType star) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return 0;
    switch (star) {
        case StarType::First:
            return level->firstStarScore;
        case StarType::Second:
            return level->secondStarScore;
        case StarType::Third:
            return level->thirdStarScore;
    }
    return 0;
}

void ScoreBar::OnEnable() {
    if (const SessionAssistant* session = SessionAssistant::main)
        current = static_cast<float>(session->score);
}

void ScoreBar::Update() {
    SessionAssistant* session = SessionAssistant::main;
    if (!session || !LevelProfile::main) return;
    const float top = Top();
    // Points beyond the third star's score leave the bar full.
    target = std::min(static_cast<float>(session->score), top);
    // With a third star at 1000 and a frame of 0.02 s the step is 6 points; the min and max below
    // stop the bar at the target instead of overshooting.
    const float step = top * kPace * host::Time::unscaledDeltaTime();
    current =
        current < target ? std::min(target, current + step) : std::max(target, current - step);
    if (host::UIRect* fill = slider.get())
        fill->anchorMax.x = std::clamp(current / top, 0.0f, 1.0f);
    // A star is won as the bar passes its score, one at a time and in order.
    const StarType order[] = {StarType::First, StarType::Second, StarType::Third};
    for (const StarType star : order) {
        const auto index = static_cast<std::int32_t>(star);
        // The count check keeps a star already held from being announced again. One long step may
        // pass several thresholds, and then each star gets its own call in the same frame.
        if (session->stars <= index && current >= static_cast<float>(Threshold(star))) {
            session->stars = index + 1;
            onStarGet.Invoke(star);
        }
    }
}

void ScoreBar::OnDestroy() {
    onStarGet.RemoveAllListeners();
}

void ScoreBarNotch::OnEnable() {
    host::UIRect* r = rect ? rect.get() : node().GetComponent<host::UIRect>();
    if (!r || !LevelProfile::main) return;
    const float share =
        std::clamp(static_cast<float>(ScoreBar::Threshold(star)) / Top(), 0.0f, 1.0f);
    // Its right edge on the star's share of the bar; the vertical place stays.
    r->anchorMin.x = share;
    r->anchorMax.x = share;
    // Taken before the offsets are overwritten: offsets of -10 and 14 become -24 and 0, the same
    // span.
    const float width = r->offsetMax.x - r->offsetMin.x;
    r->offsetMin.x = -width;
    r->offsetMax.x = 0.0f;
}

void ScoreBarStar::Awake() {
    // References set beforehand are kept; only empty ones are looked up on the node.
    if (!anim) anim = node().GetComponent<host::Animation>();
    if (!image) image = node().GetComponent<host::UIImage>();
    host::Weak<ScoreBarStar> self(this);
    listener_ = ScoreBar::onStarGet.AddListener([self](StarType star) {
        if (ScoreBarStar* s = self.get()) s->OnStarGet(star);
    });
}

void ScoreBarStar::OnDestroy() {
    ScoreBar::onStarGet.RemoveListener(listener_);
}

void ScoreBarStar::Refresh() {
    const SessionAssistant* session = SessionAssistant::main;
    // The type counts from 0, so the second star (1) needs a session count of at least 2.
    filled = session && session->stars > static_cast<std::int32_t>(starType);
    if (host::UIImage* i = image.get()) i->SetEnabled(filled);
    node().localPosition = {};
    node().localRotation = 0.0f;
    node().localScale = host::Vector3::one();
}

void ScoreBarStar::OnStarGet(StarType star) {
    // A hidden star can ignore the call, since Refresh reads the session's count when it is
    // enabled.
    if (star != starType || !node().activeInHierarchy()) return;
    filled = true;
    if (host::UIImage* i = image.get()) i->SetEnabled(true);
    if (host::Animation* a = anim.get()) {
        a->SetEnabled(true);
        a->Play(state);
    }
}

}  // namespace Zarvo
