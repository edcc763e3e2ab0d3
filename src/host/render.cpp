/*
 * Supplies the behaviour behind drawn components: sorting-layer lookup, a small particle
 * simulation, box hit tests and the camera's mapping between pixels and world units. A
 * ParticleSystem seeds itself in Awake, may burst in Start, and then emits, moves and retires
 * particles in Update. The camera conversions share pixelsPerUnit and read the screen size from
 * Input at each call, so a resize takes effect at once.
 */
#include "host/render.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"

#include <algorithm>
#include <cmath>

namespace host {

const std::vector<std::string>& SortingLayers() {
    static const std::vector<std::string> layers = {
        "Map", "Background", "Default", "Slots", "Chips", "Blocks", "Effects", "Overlay", "UI"};
    return layers;
}

int SortingLayerIndex(const std::string& layer) {
    const auto& layers = SortingLayers();
    auto it = std::find(layers.begin(), layers.end(), layer);
    // An unknown name falls back to "Default", index 2. That entry must stay in the list, or this
    // call would recurse without end.
    return it == layers.end() ? SortingLayerIndex("Default")
                              : static_cast<int>(it - layers.begin());
}

std::uint32_t SortingLayerBit(const std::string& layer) {
    return std::uint32_t{1} << SortingLayerIndex(layer);
}

void ParticleSystem::Awake() {
    // Seeded from the node's name, not from the game's generator.
    seed_ ^= static_cast<unsigned>(std::hash<std::string>{}(node().name));
}

void ParticleSystem::Start() {
    // Not in Awake: code that adds the component sets it up right after AddComponent.
    if (playOnAwake && !emitting_ && particles_.empty()) Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    elapsed_ = 0.0f;
    owed_ = 0.0f;
    Emit(burst);
}

float ParticleSystem::NextFloat() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    const Vector3 origin = node().position();
    for (int i = 0; i < count; ++i) {
        const float angle = NextFloat() * 6.2831853f;
        const float speed = startSpeed * (0.5f + NextFloat());
        Particle p;
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        p.lifetime = startLifetime * (0.7f + 0.6f * NextFloat());
        p.size = startSize * (0.6f + 0.8f * NextFloat());
        p.rotation = NextFloat() * 360.0f;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (emitting_) {
        elapsed_ += dt;
        owed_ += rate * dt;
        // Whole particles are emitted and the fraction is carried over: at a rate of 20 and a 0.02
        // s step, 0.4 accrues each time, so the third step reaches 1.2, emits one and keeps 0.2.
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (elapsed_ >= duration) emitting_ = false;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles have to go, since isPlaying stays true while the list holds even one.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

bool BoxCollider2D::Contains(Vector2 world) const {
    const Vector3 local = node().InverseTransformPoint(Vector3(world));
    return std::abs(local.x - offset.x) <= size.x * 0.5f &&
           std::abs(local.y - offset.y) <= size.y * 0.5f;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 world) {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    BoxCollider2D* hit = nullptr;
    for (BoxCollider2D* c : scene->FindAll<BoxCollider2D>()) {
        // Scanning on past a hit lets the later collider win, which relies on FindAll's order
        // being creation order.
        if (c->enabled() && c->Contains(world)) hit = c;
    }
    return hit;
}

Camera* Camera::main = nullptr;

void Camera::Awake() {
    if (!main) main = this;
}

void Camera::OnDestroy() {
    // Nothing here promotes another camera: main stays null until a later Awake claims it.
    if (main == this) main = nullptr;
}

float Camera::pixelsPerUnit() const {
    const Input& in = Input::Get();
    return static_cast<float>(in.screenHeight) / (2.0f * orthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    const Input& in = Input::Get();
    const float ppu = pixelsPerUnit();
    const Vector3 c = node().position();
    // With a 720-pixel height and orthographicSize 5, one unit is 72 pixels, so a point 72 pixels
    // right of the screen centre is one unit right of the camera.
    return {c.x + (screen.x - static_cast<float>(in.screenWidth) * 0.5f) / ppu,
            c.y + (screen.y - static_cast<float>(in.screenHeight) * 0.5f) / ppu, 0.0f};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const Input& in = Input::Get();
    const float ppu = pixelsPerUnit();
    const Vector3 c = node().position();
    return {(world.x - c.x) * ppu + static_cast<float>(in.screenWidth) * 0.5f,
            (world.y - c.y) * ppu + static_cast<float>(in.screenHeight) * 0.5f};
}

}  // namespace host
