/*
 * Builds the shared widgets of the interface from nodes and components. AddRect and AddPlaced
 * create the child node that the placed widgets start from; pictures, labels, buttons and sliders
 * add their components to it, and the larger widgets are put together from the smaller helpers.
 * The forms without a name or position add to the node they are given and create no child. Nothing
 * is remembered here: apart from FitOneLine and the two counter helpers, each function returns
 * what it built, so the caller can adjust it further.
 */
#include "ui/ui_kit.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "host/ui_slider.hpp"
#include "services/button_sound.hpp"
#include "ui/item_counter.hpp"
#include "ui/visibility_masks.hpp"

#include <algorithm>
#include <utility>

namespace Zarvo::ui {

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

// The default centre pivot applies, so `position` is where the middle of the picture lies relative
// to the anchor.
host::UIImage* AddImage(host::Node& parent, std::string name, std::string sprite,
                        host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                        bool blocksPointer) {
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    auto* image = rect->node().AddComponent<host::UIImage>();
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    // Written in both cases, so a decorative picture lets presses through unless the caller asks
    // otherwise.
    image->raycastTarget = blocksPointer;
    return image;
}

void FitOneLine(host::UILabel& label) {
    label.wrap = false;
    label.shrinkToFit = true;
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

namespace {

ZidaLabel* AddZida(host::Node& node, ZidaLabel::Setup setup, float fontSize, bool bold,
                   host::Color color, host::TextAlign align) {
    // The text label goes on the node before the ZidaLabel, whose `label` AddButton and AddCard
    // read as soon as they get it back. Its text starts empty because the setup supplies the
    // words.
    AddLabel(node, "", fontSize, bold, color, align);
    return node.AddComponent<ZidaLabel>(std::move(setup));
}

}  // namespace

ZidaLabel* AddPhrase(host::Node& node, std::string key, float fontSize, bool bold,
                     host::Color color, host::TextAlign align, std::vector<ZidaLabel::Mask> masks,
                     bool update) {
    ZidaLabel::Setup setup;
    setup.key = std::move(key);
    setup.masks = std::move(masks);
    setup.update = update;
    return AddZida(node, std::move(setup), fontSize, bold, color, align);
}

ZidaLabel* AddTemplate(host::Node& parent, std::string name, std::string text, host::Vector2 anchor,
                       host::Vector2 size, host::Vector2 position, float fontSize, bool bold,
                       host::Color color, host::TextAlign align, std::vector<ZidaLabel::Mask> masks,
                       bool update) {
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    ZidaLabel::Setup setup;
    // Marks `text` as the template itself; AddPhrase leaves this flag alone and fills in `key`
    // instead.
    setup.localized = false;
    setup.text = std::move(text);
    setup.masks = std::move(masks);
    setup.update = update;
    return AddZida(rect->node(), std::move(setup), fontSize, bold, color, align);
}

ZidaLabel* AddPhrase(host::Node& parent, std::string name, std::string key, host::Vector2 anchor,
                     host::Vector2 size, host::Vector2 position, float fontSize, bool bold,
                     host::Color color, host::TextAlign align, std::vector<ZidaLabel::Mask> masks,
                     bool update) {
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    return AddPhrase(rect->node(), std::move(key), fontSize, bold, color, align, std::move(masks),
                     update);
}

host::UIButton* AddButton(host::Node& parent, std::string name, Caption caption,
                          host::Vector2 anchor, host::Vector2 size, host::Vector2 position,
                          std::function<void()> onClick, float fontSize) {
    // Each side is raised separately: a request for 40 x 60 becomes 51 x 60. This must come first,
    // because the placement and the caption inset below both use the corrected size.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    host::Node& node = rect->node();
    auto* image = node.AddComponent<host::UIImage>();
    image->sprite = "button";
    auto* button = node.AddComponent<host::UIButton>();
    button->onClick += std::move(onClick);
    node.AddComponent<Zarvo::ButtonSound>();
    // With an empty caption no text node is made, which leaves a button of picture only. Otherwise
    // the bottom inset is 12 % of the height: on a button 100 tall that is 12, which lifts the
    // middle of the caption by 6.
    if (!caption.text.empty()) {
        // The caption sits a little above the middle: the picture's lip takes the bottom.
        host::UIRect* text = AddRect(node, "Caption");
        // Inset from the picture's rounded ends, so a long word stays on the face.
        text->Stretch(22.0f, size.y * 0.12f, 22.0f, 0.0f);
        // Only the branch that runs moves caption.text. A phrase goes through a ZidaLabel and so
        // follows the language, while a symbol is written as it stands; both give the UILabel that
        // FitOneLine needs.
        host::UILabel* label =
            caption.phrase
                ? AddPhrase(text->node(), std::move(caption.text), fontSize, true)->label.get()
                : AddLabel(text->node(), std::move(caption.text), fontSize, true);
        FitOneLine(*label);
    }
    return button;
}

host::UISlider* AddSlider(host::Node& parent, std::string name, host::Vector2 anchor,
                          host::Vector2 size, host::Vector2 position,
                          std::function<void(float)> onChange) {
    // Only the height is raised to the touch minimum; the width stays as the caller gave it.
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
    // The image goes on `node` itself and so takes that node's rectangle. raycastTarget keeps its
    // default here, whereas AddImage switches it off unless asked.
    auto* image = node.AddComponent<host::UIImage>();
    image->sprite = "panel";
    return image;
}

host::UIImage* AddDim(host::Node& node) {
    auto* image = node.AddComponent<host::UIImage>();
    // No sprite is set, only a colour; with kDim's alpha of 0.62, 38 % of what lies behind still
    // shows through.
    image->color = kDim;
    return image;
}

void AddSeedsCounter(host::Node& parent, host::Vector2 position) {
    // The pivot {0, 0.5} makes `position` the middle of the left edge, so the row extends to the
    // right from there.
    host::UIRect* seeds =
        AddPlaced(parent, "Seeds", {0.0f, 1.0f}, {220.0f, 70.0f}, position, {0.0f, 0.5f});
    // Both children hang from the left edge by their centres. The coin covers 0 to 58 and the
    // count 63 to 213, which leaves a gap of 5 and stays inside the row's width of 220. Change
    // these offsets and widths together.
    AddImage(seeds->node(), "Coin", "coin", {0.0f, 0.5f}, {58.0f, 58.0f}, {29.0f, 0.0f});
    host::UILabel* count = AddLabel(seeds->node(), "Count", "", {0.0f, 0.5f}, {150.0f, 56.0f},
                                    {138.0f, 0.0f}, 40.0f, true, kCream, host::TextAlign::Left);
    count->node().AddComponent<Zarvo::ItemCounter>("seed");
}

void AddCountBadge(host::Node& button, float size) {
    using Op = Zarvo::ItemMask::ComparisonOperator;
    // Builds two holders with opposite conditions: a count of 3 passes Greater 0 and shows
    // "Count", a count of 0 passes Equal 0 and shows "Plus". For counts from zero up exactly one
    // of them shows.
    for (const bool some : {true, false}) {
        host::UIRect* holder = AddRect(button, some ? "Count" : "Plus");
        // The mask sits on the holder and not on the badge, because it switches the children of
        // its own node; the holder stays active and can show the badge again later.
        holder->node().AddComponent<Zarvo::ItemMask>("", some ? Op::Greater : Op::Equal, 0);
        // The centre is moved in from the corner by a fifth of the size. A badge of 50 has its
        // centre 10 left of and 10 below the corner, so it sticks out by 15 on both sides.
        host::UIImage* badge = AddImage(holder->node(), "Badge", "badge", {1.0f, 1.0f},
                                        {size, size}, {-size * 0.2f, -size * 0.2f});
        host::UILabel* text = AddLabel(badge->node(), some ? "" : "+", size * 0.68f, true);
        // Only the count gets a counter; the "+" is fixed text.
        if (some) text->node().AddComponent<Zarvo::ItemCounter>("");
    }
}

host::UIDropdown* AddDropdown(host::Node& parent, std::string name, host::Vector2 anchor,
                              host::Vector2 size, host::Vector2 position, float fontSize) {
    // Raised before use, as in AddButton, since the caption inset and the arrow's box are worked
    // out from size.y.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    host::UIRect* rect = AddPlaced(parent, std::move(name), anchor, size, position);
    host::Node& node = rect->node();
    auto* image = node.AddComponent<host::UIImage>();
    image->sprite = "button";
    auto* dropdown = node.AddComponent<host::UIDropdown>();
    // The picture is the face; the list rows keep the dropdown's own colours.
    dropdown->color = {0.0f, 0.0f, 0.0f, 0.0f};
    dropdown->fontSize = fontSize;
    node.AddComponent<Zarvo::ButtonSound>();
    host::UIRect* text = AddRect(node, "Caption");
    // The right inset of 48 is wider than the left one to leave room for the arrow, whose centre
    // lies 32 from the right edge.
    text->Stretch(16.0f, size.y * 0.12f, 48.0f, 0.0f);
    host::UILabel* caption = AddLabel(text->node(), "", fontSize, true);
    FitOneLine(*caption);
    // Hands the empty label to the dropdown, which shows the chosen option in it.
    dropdown->captionLabel = caption;
    // The sign that a press opens a list.
    AddLabel(node, "Arrow", "\u25BE", {1.0f, 0.5f}, {40.0f, size.y}, {-32.0f, size.y * 0.06f},
             fontSize, true);
    return dropdown;
}

host::Node& AddCard(host::Node& panel, float height, const std::string& titleKey,
                    std::vector<ZidaLabel::Mask> masks) {
    // At 620 wide the card leaves 50 free on each side of the 720 layout.
    host::UIRect* card = AddPlaced(panel, "Card", {0.5f, 0.5f}, {620.0f, height});
    // Reuses the panel back for its pointer blocking and replaces only the picture.
    AddPanelBack(card->node())->sprite = "card";
    if (!titleKey.empty()) {
        // The title box is 80 tall with its centre 66 below the card's top, so it covers 26 to
        // 106; content placed higher than that would overlap it.
        FitOneLine(*AddPhrase(card->node(), "Title", titleKey, {0.5f, 1.0f}, {560.0f, 80.0f},
                              {0.0f, -66.0f}, 56.0f, true, kGold, host::TextAlign::Center,
                              std::move(masks))
                        ->label);
    }
    return card->node();
}

}  // namespace Zarvo::ui
