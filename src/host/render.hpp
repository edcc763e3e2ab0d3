#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

/// Where a drawable sits in the stack: layers in the order of `SortingLayers()`, then
/// `order` within a layer, then creation order.
struct Sorting {
    std::string layer = "Default";
    int order = 0;
};

/// The fixed stack of sorting layers, bottom first. The last, "UI", is drawn over the
/// screen-space interface (a chip flying to its counter on the head-up display).
const std::vector<std::string>& SortingLayers();
int SortingLayerIndex(const std::string& layer);
/// The bit of `layer` in a camera's culling mask.
std::uint32_t SortingLayerBit(const std::string& layer);

/// An image drawn centred on the node, `size` world units across before the node's scale.
class SpriteRenderer : public Component {
  public:
    std::string sprite;  ///< name of a file under content/sprites/ without extension
    Vector2 size{1.0f, 1.0f};
    Color color = Color::white();
    Sorting sorting;
    bool flipX = false;
};

enum class TextAlign { Left, Center, Right };

/// Text in world space (score bubbles, labels on the board).
class TextRenderer : public Component {
  public:
    std::string text;
    float height = 0.3f;  ///< world units per line
    Color color = Color::white();
    bool bold = true;
    TextAlign align = TextAlign::Center;
    Sorting sorting;
};

/// A polyline in world space (lightning).
class LineRenderer : public Component {
  public:
    std::vector<Vector3> points;  ///< world positions
    float width = 0.08f;
    Color color = Color::white();
    Sorting sorting;
};

/// Cosmetic particles. They draw from their own generator so that effects never change the
/// game's random sequence: a windowed game and a headless one stay the same game.
class ParticleSystem : public Component {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
    };

    float duration = 0.5f;       ///< seconds of emission
    float startLifetime = 0.6f;  ///< seconds each particle lives
    float startSpeed = 2.0f;
    float startSize = 0.12f;
    float gravity = 4.0f;
    int burst = 12;           ///< particles emitted at once when played
    float rate = 0.0f;        ///< particles per second during `duration`
    bool playOnAwake = true;  ///< bursts before its first update
    std::string sprite;       ///< empty: a soft round dot
    Color color = Color::white();
    Sorting sorting;

    void Play();
    void Stop() { emitting_ = false; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void Emit(int count);
    float NextFloat();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0.0f;
    float owed_ = 0.0f;
    unsigned seed_ = 0x9e3779b9u;
};

/// An axis-aligned box the point query can find (cells, buttons on the map).
class BoxCollider2D : public Component {
  public:
    Vector2 size{1.0f, 1.0f};  ///< world units before the node's scale
    Vector2 offset;

    bool Contains(Vector2 world) const;
};

/// The 2D point query: the collider under a world point. Among several, the one created
/// last wins (it is drawn on top).
class Physics2D {
  public:
    static BoxCollider2D* OverlapPoint(Vector2 world);
};

/// An orthographic camera. `orthographicSize` is half the visible height in world units,
/// centred on the node's position.
class Camera : public Component {
  public:
    float orthographicSize = 5.0f;
    int depth = 0;  ///< cameras draw in increasing depth
    Color background{0.0f, 0.0f, 0.0f, 0.0f};
    /// The sorting layers this camera shows, one bit each (SortingLayerBit): the level map
    /// and the board live in the same world and must not show through each other's camera.
    std::uint32_t cullingMask = ~std::uint32_t{0};

    bool Shows(int layerIndex) const {
        return layerIndex >= 0 && layerIndex < 32 && ((cullingMask >> layerIndex) & 1u) != 0;
    }

    static Camera* main;

    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    float pixelsPerUnit() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace host
