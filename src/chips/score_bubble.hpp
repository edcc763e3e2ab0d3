#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

#include <array>
#include <cstdint>
#include <string>

namespace host {
class Animation;
class TextRenderer;
}  // namespace host

namespace Zarvo {

/// The floating number that shows points won at a cell. It lives under the board folder,
/// plays its rise clip and removes itself when the clip ends.
class ScoreBubble : public host::Component {
  public:
    /// Text colours per colour id, brighter than the chip colours.
    static constexpr std::array<host::Color, 6> colors{{{1.0f, 0.3f, 0.3f, 1.0f},
                                                        {0.3f, 1.0f, 0.3f, 1.0f},
                                                        {0.3f, 0.8f, 1.0f, 1.0f},
                                                        {1.0f, 1.0f, 0.3f, 1.0f},
                                                        {1.0f, 0.3f, 1.0f, 1.0f},
                                                        {1.0f, 0.6f, 0.3f, 1.0f}}};

    /// The first text among its children, found when it starts.
    host::TextRenderer* text = nullptr;
    host::Animation* animationc = nullptr;
    /// -1: no colour; the template's text colour stays.
    std::int32_t colorID = -1;
    std::int32_t score = 0;
    /// The rise clip played when it starts.
    std::string defaultClip = "ScoreBubble";

    /// A bubble from the content pool item "ScoreBubble" at `at` (world) showing `score`, its
    /// text coloured for colour `id`. nullptr when the pool has no such item.
    static ScoreBubble* Bubbling(std::int32_t score, host::Vector3 at, std::int32_t id);
    static ScoreBubble* Bubbling(std::int32_t score, host::Vector3 at);

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Zarvo
