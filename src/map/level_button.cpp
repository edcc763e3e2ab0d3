/*
 * Builds the map's level buttons from a registered template and makes each one match the player's
 * progress. RegisterMapTemplates wires the node tree and fills the parallel target and sprite
 * lists; Initialize, called once `level` is set, then refreshes stars, number, bobbing and glow
 * before handing the face to Lock or Unlock. Everything about progress comes from CurrentLevel, so
 * a button is only as fresh as its last Initialize, while OnClick asks again at the moment of the
 * tap.
 */
#include "map/level_button.hpp"

#include "board/level.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "hud/set_sorting_layer.hpp"
#include "map/level_map.hpp"
#include "map/map_chapters.hpp"
#include "map/map_location.hpp"
#include "map/score_star_from_memory.hpp"
#include "profile/profile_assistant.hpp"
#include "services/content_assistant.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

// World units; the map is drawn at 100 design pixels to the unit.
constexpr float kFace = 1.6f;
// World units, like the face: half a unit is 50 design pixels.
constexpr float kNumberHeight = 0.5f;
constexpr host::Color kNumber{0.36f, 0.22f, 0.12f, 1.0f};
// Lock sets this colour and Unlock puts kNumber back, so one button can change state either way.
constexpr host::Color kLockedNumber{0.42f, 0.43f, 0.48f, 0.85f};

// The level to play next bobs up and down in its glow, so the eye finds it on a long map. Only
// its place moves, never its size: a picture drawn at one size costs the idle map nothing but
// the redraw of a small patch.
host::AnimationClip CurrentClip() {
    host::AnimationClip clip;
    clip.name = std::string(LevelButton::kCurrentClip);
    clip.length = 1.2f;
    clip.wrap = host::WrapMode::Loop;
    host::AnimationTrack face;
    face.path = "BG";
    // Rises 0.16 units (16 design pixels) by 0.6 s and is back at 1.2 s. The first and last keys
    // are equal and the last falls on the clip's length, so the loop has no jump.
    face.position = {{0.0f, {0.0f, 0.0f, 0.0f}, host::Ease::InOut},
                     {0.6f, {0.0f, 0.16f, 0.0f}, host::Ease::InOut},
                     {1.2f, {0.0f, 0.0f, 0.0f}}};
    clip.tracks.push_back(std::move(face));
    return clip;
}

}  // namespace

// Without a profile, or with a stored level below 1, the answer is 1, so the first level is open
// on a fresh start.
std::int32_t LevelButton::CurrentLevel() {
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    return profile ? std::max(1, profile->current_level) : 1;
}

// Keeps an animation that was assigned beforehand and looks one up on the node only when there is
// none.
void LevelButton::Awake() {
    if (!anim) anim = node().GetComponent<host::Animation>();
}

void LevelButton::Initialize() {
    if (ScoreStarFromMemory* s = stars.get()) {
        s->level = level;
        s->Resresh();
    }
    if (host::TextRenderer* text = level_number.get()) text->text = std::to_string(level);
    if (host::Node* bg = node().FindChild("BG")) {
        // A clip stopped in the middle of a bob would leave the face raised, so its place and
        // scale are reset before the clip is started or stopped.
        bg->localScale = host::Vector3::one();
        bg->localPosition = {};
    }
    const bool current = level == CurrentLevel();
    if (host::Animation* a = anim.get()) {
        if (current) {
            // Initialize can run again on a button already on show; a clip that is playing is left
            // to run instead of starting over.
            if (!a->IsPlaying(kCurrentClip)) a->Play(kCurrentClip);
        } else {
            a->Stop();
        }
    }
    if (host::Node* g = glow.get()) g->SetActive(current);
    if (IsLocked()) {
        Lock();
    } else {
        Unlock();
    }
}

void LevelButton::Lock() {
    if (host::SpriteRenderer* face = background.get()) face->sprite = locked_sprite;
    if (ScoreStarFromMemory* s = stars.get()) s->node().SetActive(false);
    if (host::TextRenderer* text = level_number.get()) text->color = kLockedNumber;
}

// Picks the face by the level's target. A level that is not registered counts as
// FieldTarget::None.
void LevelButton::Unlock() {
    FieldTarget target = FieldTarget::None;
    if (const auto found = Level::all.find(level); found != Level::all.end() && found->second)
        target = found->second->target;
    const auto it = std::find(targets.begin(), targets.end(), target);
    std::size_t i = static_cast<std::size_t>(it - targets.begin());
    // A target missing from `targets` gives an index equal to its size: with three targets and
    // three sprites that is 3, which falls back to face 0. The same test covers a `sprites` list
    // shorter than `targets`.
    if (i >= sprites.size()) i = 0;
    if (host::SpriteRenderer* face = background.get(); face && !sprites.empty())
        face->sprite = sprites[i];
    if (ScoreStarFromMemory* s = stars.get()) s->node().SetActive(true);
    if (host::TextRenderer* text = level_number.get()) text->color = kNumber;
}

void LevelButton::OnClick() {
    // Walks up to the nearest ancestor that is a MapLocation and stops there. This happens before
    // the level is compared, so a tap on a locked button also applies its chapter's background.
    for (host::Node* n = node().parent(); n; n = n->parent()) {
        if (const MapLocation* location = n->GetComponent<MapLocation>()) {
            location->ApplyBackground();
            break;
        }
    }
    if (CurrentLevel() >= level) Level::LoadLevel(level);
}

// The factory captures copies of the lists and names, so `table` may be gone by the time a
// template is built. Both lists come from one pass over `table.faces`, which keeps entry i of one
// matched to entry i of the other.
void RegisterMapTemplates(ContentAssistant& content, const MapChapters& table) {
    std::vector<FieldTarget> targets;
    std::vector<std::string> sprites;
    for (const auto& [target, sprite] : table.faces) {
        targets.push_back(target);
        sprites.push_back(sprite);
    }
    const std::string locked = table.locked;
    const auto stars = table.stars;
    content.Register(
        std::string(LevelButton::kTemplate),
        [targets, sprites, locked, stars](host::Scene& scene) {
            host::Node* root =
                ContentAssistant::NewTemplateRoot(scene, std::string(LevelButton::kTemplate));
            // The tap area is 1.44 units square and sits on the root, so it stays still while the
            // face bobs.
            root->AddComponent<host::BoxCollider2D>()->size = {kFace * 0.9f, kFace * 0.9f};
            host::Node* glow = root->CreateChild("Glow");
            auto* halo = glow->AddComponent<host::SpriteRenderer>();
            halo->sprite = "map_glow";
            halo->size = {kFace * 1.7f, kFace * 1.7f};
            // Behind the face, on the map's layer.
            glow->AddComponent<SetSortingLayer>(SetSortingLayer::SortingLayerType::Mesh,
                                                LevelMap::kLayer, 9);
            // The name "BG" is shared with the track path in CurrentClip and the lookup in
            // Initialize; renaming it in one place stops the bobbing or the reset. Glow and Stars
            // hang from the root and stay put, while Number is a child of this node and moves with
            // the face.
            host::Node* bg = root->CreateChild("BG");
            host::SpriteRenderer* face = LevelMap::AddPicture(
                *bg, sprites.empty() ? locked : sprites.front(), {kFace, kFace}, 10);
            host::Node* number = bg->CreateChild("Number");
            // The face's plain disc sits a little below the middle of its picture.
            number->localPosition = {0.0f, -0.05f, 0.0f};
            auto* text = number->AddComponent<host::TextRenderer>();
            text->height = kNumberHeight;
            text->color = kNumber;
            text->sorting = {LevelMap::kLayer, 11};
            host::Node* starRow = root->CreateChild("Stars");
            starRow->localPosition = {0.0f, -0.9f, 0.0f};
            // The sprite starts empty; ScoreStarFromMemory holds this renderer and the three star
            // pictures. The orders run glow 9, face 10, number 11, stars 12, from back to front.
            auto* starSprite = LevelMap::AddPicture(*starRow, "", {1.5f, 0.6f}, 12);
            auto* memory = starRow->AddComponent<ScoreStarFromMemory>();
            memory->srenderer = starSprite;
            memory->oneStar = stars[0];
            memory->twoStar = stars[1];
            memory->threeStar = stars[2];
            auto* anim = root->AddComponent<host::Animation>();
            anim->AddClip(CurrentClip());
            auto* button = root->AddComponent<LevelButton>();
            button->stars = memory;
            button->level_number = text;
            button->background = face;
            button->targets = targets;
            button->sprites = sprites;
            button->locked_sprite = locked;
            button->anim = anim;
            button->glow = glow;
            // Off until Initialize finds that this is the current level.
            glow->SetActive(false);
            return root;
        },
        "map");
}

}  // namespace Zarvo
