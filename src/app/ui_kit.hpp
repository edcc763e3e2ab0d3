#pragma once

#include "host/math.hpp"
#include "host/render.hpp"

#include <functional>
#include <string>

namespace host {
class Node;
class UIButton;
class UIImage;
class UILabel;
class UIRect;
class UISlider;
}  // namespace host

namespace app::ui {

// The look every screen shares. Sizes are reference pixels of the 720 x 1280 layout.

inline constexpr host::Color kCream{1.0f, 0.97f, 0.88f, 1.0f};
inline constexpr host::Color kSoft{0.78f, 0.82f, 0.98f, 1.0f};
inline constexpr host::Color kGold{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr host::Color kDim{0.02f, 0.03f, 0.10f, 0.62f};

/// Smallest side of anything the player presses: 7 % of the layout's width, rounded up.
inline constexpr float kMinTouch = 51.0f;
/// Line height of the head-up display's numbers: 5 % of the layout's height on a 20:9 phone
/// (whose layout is 720 x 1600), so they are at least that on every phone of 20:9 or wider.
inline constexpr float kHudNumber = 80.0f;

/// A child node that fills `parent` (inset by nothing); give it a rectangle with Place or
/// Stretch on the returned UIRect.
host::UIRect* AddRect(host::Node& parent, std::string name);

/// A fixed-size rectangle hung from `anchor` of the parent (see host::UIRect::Place).
host::UIRect* AddPlaced(host::Node& parent, std::string name, host::Vector2 anchor,
                        host::Vector2 size, host::Vector2 position = {},
                        host::Vector2 pivot = {0.5f, 0.5f});

/// A picture on its own node. `blocksPointer`: presses on it count as over the interface.
host::UIImage* AddImage(host::Node& parent, std::string name, std::string sprite,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position = {},
                        bool blocksPointer = false);

/// A label that fills `node`.
host::UILabel* AddLabel(host::Node& node, std::string text, float fontSize, bool bold,
                        host::Color color = kCream,
                        host::TextAlign align = host::TextAlign::Center);

/// A label on its own placed node.
host::UILabel* AddLabel(host::Node& parent, std::string name, std::string text,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                        float fontSize, bool bold, host::Color color = kCream,
                        host::TextAlign align = host::TextAlign::Center);

/// A push button with a caption: the "button" picture, the click sound, `onClick`.
host::UIButton* AddButton(host::Node& parent, std::string name, std::string caption,
                          host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                          std::function<void()> onClick, float fontSize = 40.0f);

/// A slider from 0 to 1 on the bar pictures, calling `onChange` with each new value.
host::UISlider* AddSlider(host::Node& parent, std::string name, host::Vector2 anchor,
                          host::Vector2 size, host::Vector2 position,
                          std::function<void(float)> onChange);

/// The panel picture behind a group of widgets, filling `node`; it stops the pointer.
host::UIImage* AddPanelBack(host::Node& node);

/// A screen-wide dimming layer that stops the pointer, so the board under a popup is safe.
host::UIImage* AddDim(host::Node& node);

}  // namespace app::ui
