/*
 * Shows a score as a short-lived text object. Bubbling fetches the item and fills in score and
 * colour, Start turns them into text and plays the clip, and Update destroys the node once the
 * clip is over.
 */
#include "chips/score_bubble.hpp"

#include "board/slot.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "services/content_assistant.hpp"

#include <string>

namespace Zarvo {

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, host::Vector3 at, std::int32_t id) {
    ContentAssistant* content = ContentAssistant::main;
    if (!content) return nullptr;
    host::Node* node = content->GetItem("ScoreBubble", at);
    if (!node) return nullptr;
    auto* bubble = node->GetComponent<ScoreBubble>();
    if (!bubble) {
        // An item without the component could not remove itself, so it is destroyed here.
        node->Destroy();
        return nullptr;
    }
    bubble->score = score;
    bubble->colorID = id;
    return bubble;
}

ScoreBubble* ScoreBubble::Bubbling(std::int32_t score, host::Vector3 at) {
    return Bubbling(score, at, -1);
}

void ScoreBubble::Awake() {
    animationc = node().GetComponent<host::Animation>();
}

void ScoreBubble::Start() {
    text = node().GetComponentInChildren<host::TextRenderer>();
    if (text) {
        // Written in Start, since Bubbling sets the score only after GetItem has returned.
        text->text = std::to_string(score);
        if (colorID >= 0 && colorID < static_cast<std::int32_t>(colors.size()))
            text->color = colors[static_cast<std::size_t>(colorID)];
    }
    if (host::Node* folder = Slot::folder.get()) node().SetParent(folder, true);
    if (animationc) animationc->Play(defaultClip);
}

void ScoreBubble::Update() {
    // Without an Animation, the bubble goes at its first update.
    if (!animationc || !animationc->IsPlaying(defaultClip)) node().Destroy();
}

}  // namespace Zarvo
