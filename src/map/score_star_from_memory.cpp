/*
 * Derives a level's stars from the best score in the current profile and shows them as a single
 * picture. Nothing is cached, so a new score appears only at the next Resresh.
 */
#include "map/score_star_from_memory.hpp"

#include "board/level.hpp"
#include "host/render.hpp"
#include "host/ui_image.hpp"
#include "pages/level_texts.hpp"
#include "profile/profile_assistant.hpp"

namespace Zarvo {

int ScoreStarFromMemory::HowManyStars(std::int32_t level) {
    const auto found = Level::all.find(level);
    if (found == Level::all.end() || !found->second) return 0;
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    // Without a profile the score counts as 0.
    return LevelTexts::Stars(*found->second, profile ? profile->GetScore(level) : 0);
}

void ScoreStarFromMemory::Resresh() {
    const int stars = HowManyStars();
    const std::string shown = stars >= 3   ? threeStar
                              : stars == 2 ? twoStar
                              : stars == 1 ? oneStar
                                           : std::string();
    // An empty picture name switches the target off, which covers both no stars and a name left
    // unset.
    if (host::UIImage* i = image.get()) {
        i->SetEnabled(!shown.empty());
        i->sprite = shown;
    }
    if (host::SpriteRenderer* s = srenderer.get()) {
        s->sprite = shown;
        s->SetEnabled(!shown.empty());
    }
}

}  // namespace Zarvo
