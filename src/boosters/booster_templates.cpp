/*
 * Registers the factories from which the content pool makes the booster logic objects. The spoon,
 * finger and hand share one builder and differ in sprite, clip length, turn and the member that
 * receives the picture. The names registered here are those a button's `logic_content` has to
 * give.
 */
#include "boosters/booster_templates.hpp"

#include "boosters/booster_logics.hpp"
#include "boosters/start_up_boosters.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"

#include <string>

namespace Zarvo {

namespace {

// Size of the booster's picture over a cell, in world units (a cell is 0.7 wide).
constexpr float kPicture = 1.1f;

// The spoon scoops, the finger taps, the hand pushes: a pop in, a little turn, a fade out,
// `length` seconds in all.
host::AnimationClip UseClip(float length, float turn) {
    host::AnimationClip clip;
    clip.name = "Use";
    clip.length = length;
    host::AnimationTrack track;
    const host::Vector3 small{0.3f, 0.3f, 1.0f};
    // Grows past full size to 1.15 at 0.2 s and settles at 0.35 s. `length` has to exceed 0.35 to
    // keep the keys in time order.
    track.scale = {{0.0f, small, host::Ease::Out},
                   {0.2f, {1.15f, 1.15f, 1.0f}},
                   {0.35f, host::Vector3::one()},
                   {length, host::Vector3::one()}};
    // The turn peaks halfway and is undone by the end. The fade takes the last fifth: for 1.3 s it
    // runs from 1.04 s to the end.
    track.rotation = {{0.0f, 0.0f}, {length * 0.5f, turn}, {length, 0.0f}};
    track.tint = {{0.0f, host::Color::white()},
                  {length * 0.8f, host::Color::white()},
                  {length, host::Color::clear()}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

template <class Logic>
host::Node* MakeLogic(host::Scene& scene, const char* name, const char* sprite, float length,
                      float turn, host::Weak<host::Node> Logic::*picture) {
    host::Node* root = scene.CreateNode(name);
    // Inactive before the logic is added, because enabling the logic starts its routine, which
    // needs the picture set below.
    root->SetActive(false);
    host::Node* image = root->CreateChild("Picture");
    auto* renderer = image->AddComponent<host::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = {kPicture, kPicture};
    renderer->sorting = {"Overlay", 20};
    auto* anim = image->AddComponent<host::Animation>();
    anim->AddClip(UseClip(length, turn));
    // Stays hidden until the logic has a cell to show it over.
    image->SetActive(false);
    auto* logic = root->AddComponent<Logic>();
    // `picture` is a pointer to member, so the same line fills `spoon`, `finger` or `hand`.
    logic->*picture = image;
    return root;
}

}  // namespace

void RegisterBoosterTemplates(ContentAssistant& content) {
    content.Register(
        "BoosterCut",
        [](host::Scene& scene) {
            // The clip lengths belong with the waits in the logics: 1.3 s against 0.91 s here, 2.4
            // against 2 for the finger and 1 against 0.5 for the hand. A clip shorter than its
            // wait would end before the effect.
            return MakeLogic<BoosterCut>(scene, "BoosterCut", "item_spoon", 1.3f, -35.0f,
                                         &BoosterCut::spoon);
        },
        "Boosters");
    content.Register(
        "BoosterFinger",
        [](host::Scene& scene) {
            return MakeLogic<BoosterFinger>(scene, "BoosterFinger", "item_finger", 2.4f, 12.0f,
                                            &BoosterFinger::finger);
        },
        "Boosters");
    content.Register(
        "BoosterSwitch",
        [](host::Scene& scene) {
            return MakeLogic<BoosterSwitch>(scene, "BoosterSwitch", "item_hand", 1.0f, 0.0f,
                                            &BoosterSwitch::hand);
        },
        "Boosters");
    RegisterStartUpBoosterTemplates(content);
}

}  // namespace Zarvo
