/*
 * Builds user interface nodes in code, with shared sprites and one smallest touch size. The
 * functions stack: AddRect makes a child with a UIRect, AddPlaced sets its place, and the image,
 * label, button and slider builders put their components on that child. The shorter AddLabel,
 * AddPanelBack and AddDim make no child and dress the node they are given. Each function returns a
 * component it added, for the caller to adjust further.
 */
#include "app/ui_kit.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "host/ui_slider.hpp"
#include "services/button_sound.hpp"

#include <algorithm>
#include <utility>

namespace app::ui {

// The rect is left unplaced: the caller follows with Place, as AddPlaced does, or Stretch, as
// AddButton does for its caption.
host::UIRect* AddRect(host::Node& parent, std::string name) {
    host::Node* node = parent.CreateChild(std::move(name));
    return node->AddComponent<host::UIRect>();
}

host::UIRect* AddPlaced(host::Node& parent, std::string name, host::Vector2 anchor,
                        host::Vector2 size, host::Vector2 position, host::Vector2 pivot) {
    host::UIRect* rect = AddRect(parent, std::move(name));
    rect->Place(anchor, size, position, pivot);
    return rect;
}

host::UIImage* AddImage(host::Node& parent, std::string name, std::string sprite,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                        bool blocksPointer) {
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    auto* image = rect->node().AddComponent<host::UIImage>();
    image->sprite = std::move(sprite);
    // The picture keeps its proportions inside `size`, so a box of another shape is not filled to
    // its edges.
    image->preserveAspect = true;
    // When false, the pointer passes through to what lies behind, which a picture laid over a
    // button needs.
    image->raycastTarget = blocksPointer;
    return image;
}

host::UILabel* AddLabel(host::Node& node, std::string text, float fontSize, bool bold,
                        host::Color color, host::TextAlign align) {
    auto* label = node.AddComponent<host::UILabel>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    label->alignment = align;
    return label;
}

host::UILabel* AddLabel(host::Node& parent, std::string name, std::string text,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                        float fontSize, bool bold, host::Color color, host::TextAlign align) {
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    return AddLabel(rect->node(), std::move(text), fontSize, bold, color, align);
}

host::UIButton* AddButton(host::Node& parent, std::string name, std::string caption,
                          host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                          std::function<void()> onClick, float fontSize) {
    // Raises each side on its own to the smallest touch size. This comes before the placing and
    // the caption's margin, which both use the raised size.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    host::Node& node = rect->node();
    auto* image = node.AddComponent<host::UIImage>();
    image->sprite = "button";
    auto* button = node.AddComponent<host::UIButton>();
    // Added with +=, so handlers a caller adds later the same way do not replace it.
    button->onClick += std::move(onClick);
    node.AddComponent<Zarvo::ButtonSound>();
    if (!caption.empty()) {
        // The caption sits a little above the middle: the picture's lip takes the bottom.
        host::UIRect* text = AddRect(node, "Caption");
        // Measured from the raised height: on a button 100 high, 12 are kept free at the bottom,
        // which puts the caption's middle 6 above the button's.
        text->Stretch(8.0f, size.y * 0.12f, 8.0f, 0.0f);
        AddLabel(text->node(), std::move(caption), fontSize, true);
    }
    return button;
}

host::UISlider* AddSlider(host::Node& parent, std::string name, host::Vector2 anchor,
                          host::Vector2 size, host::Vector2 position,
                          std::function<void(float)> onChange) {
    // Only the height is raised; the width stays as the caller gave it.
    size.y = std::max(size.y, kMinTouch);
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    auto* slider = rect->node().AddComponent<host::UISlider>();
    slider->trackSprite = "bar";
    slider->fillSprite = "bar_fill";
    slider->handleSprite = "badge";
    slider->onValueChanged += std::move(onChange);
    return slider;
}

host::UIImage* AddPanelBack(host::Node& node) {
    auto* image = node.AddComponent<host::UIImage>();
    image->sprite = "panel";
    return image;
}

host::UIImage* AddDim(host::Node& node) {
    auto* image = node.AddComponent<host::UIImage>();
    // No sprite is named here; the colour alone makes the dimming.
    image->color = kDim;
    return image;
}

}  // namespace app::ui
