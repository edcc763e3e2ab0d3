/*
 * Draws a jittering line between two nodes and fades it out when either goes away. CreateLightning
 * fills in the fields and calls Setup, which sizes the line and calls Trace; Update then repeats
 * Trace each frame. FadeOut sets `destroing`, which freezes the ends, and destroys the object
 * after its clips.
 */
#include "chips/lightning.hpp"

#include "board/slot.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/time.hpp"
#include "services/content_assistant.hpp"

#include <algorithm>
#include <bit>

namespace Zarvo {

namespace {

bool Present(const host::Weak<host::Node>& end) {
    const host::Node* node = end.get();
    // A hidden node counts as gone, just like a destroyed one.
    return node && !node->destroyed() && node->activeInHierarchy();
}

}  // namespace

Lightning* Lightning::CreateLightning(std::int32_t bend, host::Node* start, host::Node* end,
                                      host::Color colour) {
    if (!ContentAssistant::main || !start || !end) return nullptr;
    auto* bolt = ContentAssistant::main->GetItem<Lightning>("Lightning");
    if (!bolt) return nullptr;
    bolt->bend = std::max(bend, 0);
    bolt->start = start;
    bolt->end = end;
    bolt->color = colour;
    // At once rather than at Start: the bolt shows in the frame it was made.
    bolt->Setup();
    return bolt;
}

void Lightning::Awake() {
    line = node().GetComponent<host::LineRenderer>();
}

void Lightning::Start() {
    Setup();
}

void Lightning::Setup() {
    // CreateLightning has already run this when Start comes, so the second call must not reset the
    // bolt.
    if (setUp_) return;
    setUp_ = true;
    bend = std::max(bend, 0);
    bendPoint.assign(static_cast<std::size_t>(bend), host::Vector3::zero());
    if (line) {
        line->color = color;
        line->sorting = {sortingLayer, sortingOrder};
        // Two more points than bends, for the ends.
        line->points.assign(static_cast<std::size_t>(bend) + 2, host::Vector3::zero());
    }
    if (host::Node* folder = Slot::folder.get()) node().SetParent(folder, true);
    // Bolts made at the same moment to different targets should not bend alike.
    std::uint64_t seed = 0x6c696768746e696eull;
    if (const host::Node* e = end.get()) {
        const host::Vector3 p = e->position();
        // Packs the raw bits of x into the upper half and y into the lower, so even slightly
        // different targets give different seeds.
        seed ^= (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.x)) << 32) ^
                std::bit_cast<std::uint32_t>(p.y);
    }
    jitter_.Seed(seed);
    Trace();
}

void Lightning::Update() {
    if (!Present(start) || !Present(end)) {
        if (!destroing) StartRoutine(FadeOut());
        return;
    }
    Trace();
}

void Lightning::Trace() {
    // After fading starts the last positions stay, though the bends may go on jittering.
    if (!destroing) {
        if (const host::Node* s = start.get()) a = s->position();
        if (const host::Node* e = end.get()) b = e->position();
    }
    distance = (a - b).magnitude();
    const double now = host::Time::time();
    // At a frequency of 20 offsets last at least 0.05 s; the initial `lastTime` of -100 makes the
    // first call jitter at once.
    if (now > lastTime + 1.0 / static_cast<double>(frequency)) {
        lastTime = now;
        const float reach = distance * 0.1f;
        for (host::Vector3& offset : bendPoint) {
            const float u = jitter_.Value();
            const float v = jitter_.Value();
            // Each axis shifts by up to a tenth of the length: 0.5 either way for a bolt of 5.
            offset = {reach * (2.0f * u - 1.0f), reach * (2.0f * v - 1.0f), 0.0f};
        }
    }
    if (!line) return;
    const std::size_t count = bendPoint.size();
    line->points.resize(count + 2);
    line->points.front() = a;
    for (std::size_t i = 1; i <= count; ++i) {
        // Spaces the bends evenly: three sit at 0.25, 0.5 and 0.75.
        const float t =
            std::clamp(static_cast<float>(i) / static_cast<float>(count + 1), 0.0f, 1.0f);
        line->points[i] = a + (b - a) * t + bendPoint[i - 1];
    }
    line->points.back() = b;
}

host::Routine Lightning::FadeOut() {
    if (destroing) co_return;
    destroing = true;
    // Held weakly because the component may disappear during the waits.
    const host::Weak<host::Animation> player = node().GetComponent<host::Animation>();
    while (player && player->IsPlaying())
        co_await host::NextFrame();
    if (player && player->HasClip("LightningFadeOut")) {
        player->Play("LightningFadeOut");
        while (player && player->IsPlaying("LightningFadeOut"))
            co_await host::NextFrame();
    }
    node().Destroy();
}

void Lightning::Remove() {
    StartRoutine(FadeOut());
}

}  // namespace Zarvo
