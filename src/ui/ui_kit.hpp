#pragma once

#include "host/math.hpp"
#include "host/render.hpp"
#include "ui/zida_label.hpp"

#include <functional>
#include <string>
#include <vector>

namespace host {
class Node;
class UIButton;
class UIDropdown;
class UIImage;
class UILabel;
class UIRect;
class UISlider;
}  // namespace host

namespace Zarvo::ui {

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

/// What a button or a label says: the phrase of a key (the default), or a symbol that reads
/// the same in every language ("<", "II").
struct Caption {
    Caption(const char* key) : text(key) {}
    Caption(std::string key) : text(std::move(key)) {}
    static Caption Symbol(std::string symbol) {
        Caption c(std::move(symbol));
        c.phrase = false;
        return c;
    }
    std::string text;
    bool phrase = true;
};

/// Keeps the label on one line, drawn smaller where a language's words would not fit: for
/// captions and titles, whose longest translation must still fit.
void FitOneLine(host::UILabel& label);

/// A label that fills `node`: literal text, for numbers and symbols.
host::UILabel* AddLabel(host::Node& node, std::string text, float fontSize, bool bold,
                        host::Color color = kCream,
                        host::TextAlign align = host::TextAlign::Center);

/// A label on its own placed node.
host::UILabel* AddLabel(host::Node& parent, std::string name, std::string text,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                        float fontSize, bool bold, host::Color color = kCream,
                        host::TextAlign align = host::TextAlign::Center);

/// A label that fills `node` with the phrase of `key`, its placeholders bound by `masks`;
/// it follows language changes, and with `update` re-renders five times a second (timers).
ZidaLabel* AddPhrase(host::Node& node, std::string key, float fontSize, bool bold,
                     host::Color color = kCream, host::TextAlign align = host::TextAlign::Center,
                     std::vector<ZidaLabel::Mask> masks = {}, bool update = false);

/// The same on its own placed node.
ZidaLabel* AddPhrase(host::Node& parent, std::string name, std::string key, host::Vector2 anchor,
                     host::Vector2 size, host::Vector2 position, float fontSize, bool bold,
                     host::Color color = kCream, host::TextAlign align = host::TextAlign::Center,
                     std::vector<ZidaLabel::Mask> masks = {}, bool update = false);

/// A label on its own placed node whose template is `text` itself rather than a phrase:
/// placeholders and nothing to translate ("{timer}").
ZidaLabel* AddTemplate(host::Node& parent, std::string name, std::string text, host::Vector2 anchor,
                       host::Vector2 size, host::Vector2 position, float fontSize, bool bold,
                       host::Color color, host::TextAlign align, std::vector<ZidaLabel::Mask> masks,
                       bool update = false);

/// A push button with a caption: the "button" picture, the click sound, `onClick`.
host::UIButton* AddButton(host::Node& parent, std::string name, Caption caption,
                          host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                          std::function<void()> onClick, float fontSize = 40.0f);

/// A slider from 0 to 1 on the bar pictures, calling `onChange` with each new value.
host::UISlider* AddSlider(host::Node& parent, std::string name, host::Vector2 anchor,
                          host::Vector2 size, host::Vector2 position,
                          std::function<void(float)> onChange);

/// The player's seeds, a coin and the count, hung by its left edge `position` from the
/// parent's top-left corner; it follows every counter refresh.
void AddSeedsCounter(host::Node& parent, host::Vector2 position);

/// A booster button's badge in its top-right corner: the count held, or a "+" at none. The
/// counter and the masks name no item yet; the booster button points them at its own.
void AddCountBadge(host::Node& button, float size);

/// A drop-down list on the button picture; its caption shows the chosen option.
host::UIDropdown* AddDropdown(host::Node& parent, std::string name, host::Vector2 anchor,
                              host::Vector2 size, host::Vector2 position, float fontSize = 36.0f);

/// The panel picture behind a group of widgets, filling `node`; it stops the pointer.
host::UIImage* AddPanelBack(host::Node& node);

/// A screen-wide dimming layer that stops the pointer, so the board under a popup is safe.
host::UIImage* AddDim(host::Node& node);

/// A popup card centred on the screen, `height` reference pixels tall, with the phrase of
/// `titleKey` on top (none for ""). Returns the card node; its show and hide are the panel's
/// pop clips.
host::Node& AddCard(host::Node& panel, float height, const std::string& titleKey,
                    std::vector<ZidaLabel::Mask> masks = {});

}  // namespace Zarvo::ui
