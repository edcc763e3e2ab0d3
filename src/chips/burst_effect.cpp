/*
 * Turns a short Burst description into a registered particle template, with the timing fixed here
 * and the look left to the caller.
 */
#include "chips/burst_effect.hpp"

#include "chips/particle_effect.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "services/content_assistant.hpp"

namespace Zarvo {

host::Node* MakeBurstEffect(host::Scene& scene, const std::string& name, const Burst& b) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    auto* ps = root->AddComponent<host::ParticleSystem>();
    ps->sprite = b.sprite;
    ps->color = b.color;
    ps->duration = 0.1f;
    // Emission lasts 0.1 and each particle 0.5, so the burst is over after about 0.6.
    ps->startLifetime = 0.5f;
    ps->startSpeed = b.speed;
    ps->startSize = b.size;
    ps->gravity = b.gravity;
    ps->burst = b.count;
    root->AddComponent<ParticleEffect>();
    return root;
}

// The factory keeps its own copy of `burst`, but `sprite` inside it is a bare pointer, so its text
// must outlive the registration, as a string literal does.
void RegisterBurstEffect(ContentAssistant& content, const std::string& name, Burst burst) {
    content.Register(
        name, [name, burst](host::Scene& scene) { return MakeBurstEffect(scene, name, burst); },
        "Effects");
}

}  // namespace Zarvo
