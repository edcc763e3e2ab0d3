/*
 * Turns the scene's enabled canvases into a flat list of draw commands, appended in painting
 * order. CollectInterface sorts the canvases and passes each live widget to AddWidget, which
 * breaks it down into boxes and texts; the open dropdown's rows come last. The commands point at
 * the widgets' own strings instead of copying them, so widgets and their texts must stay in place
 * until the list has been drawn. The list's height must be set beforehand, because it is used to
 * flip the y axis.
 */
#include "host/scene.hpp"
#include "host/sdl/draw_list.hpp"
#include "host/ui_canvas.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_slider.hpp"

#include <algorithm>

namespace host::sdl {

namespace {

// Interface rectangles have the origin at the bottom-left; commands at the top-left.
void Place(DrawCommand& c, const Rect& r, int screenHeight) {
    // Commands are placed by their centre. On a screen 1000 high, a rectangle at (10, 100) sized
    // 200x50 gets its centre at (110, 875).
    c.x = r.x + r.width * 0.5f;
    c.y = static_cast<float>(screenHeight) - (r.y + r.height * 0.5f);
    c.width = r.width;
    c.height = r.height;
}

void AddBox(DrawList& out, const Rect& r, const std::string* sprite, Color color) {
    // A box that would show nothing adds no command, so callers cannot assume that the list has
    // grown.
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
    DrawCommand c;
    c.kind = sprite && !sprite->empty() ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Rect;
    c.name = c.kind == DrawCommand::Kind::Sprite ? sprite : nullptr;
    c.color = color;
    Place(c, r, out.height);
    out.commands.push_back(c);
}

void AddText(DrawList& out, const std::string& text, const Rect& r, float lineHeight, bool bold,
             TextAlign align, DrawCommand::VerticalAlign valign, bool wrap, Color color,
             bool shrinkToFit = false) {
    if (text.empty() || color.a <= 0.0f || lineHeight < 1.0f) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.name = &text;
    c.color = color;
    Place(c, r, out.height);
    c.boxWidth = r.width;
    c.boxHeight = r.height;
    // Replaces the rectangle's height set by Place: for text this field carries the line height,
    // while the box size travels in boxWidth and boxHeight.
    c.height = lineHeight;
    c.bold = bold;
    c.align = align;
    c.valign = valign;
    // Zero stands for no wrapping, so a wrapped text in a very narrow box still gets a width of at
    // least 1.
    c.wrapWidth = wrap ? std::max(1.0f, r.width) : 0.0f;
    c.shrinkToFit = shrinkToFit;
    out.commands.push_back(c);
}

DrawCommand::VerticalAlign ToVertical(UIVerticalAlign v) {
    switch (v) {
        case UIVerticalAlign::Top:
            return DrawCommand::VerticalAlign::Top;
        case UIVerticalAlign::Bottom:
            return DrawCommand::VerticalAlign::Bottom;
        case UIVerticalAlign::Middle:
            break;
    }
    // Reached by Middle and by any value outside the enum, so there is a result in every case.
    return DrawCommand::VerticalAlign::Middle;
}

void AddWidget(DrawList& out, const UIWidget& w) {
    if (auto* image = dynamic_cast<const UIImage*>(&w)) {
        const std::size_t before = out.commands.size();
        AddBox(out, image->screenRect, &image->sprite, image->drawColor());
        // Without this check, an image skipped by AddBox would pass its aspect and angle on to the
        // previous widget's command.
        if (out.commands.size() > before) {
            out.commands.back().preserveAspect = image->preserveAspect;
            // A turned picture (the spin wheel) turns about its centre; counter-clockwise
            // node rotation is clockwise-negative on screen.
            out.commands.back().angle = -image->node().rotation();
        }
    } else if (auto* label = dynamic_cast<const UILabel*>(&w)) {
        AddText(out, label->text, label->screenRect, label->pixelFontSize(), label->bold,
                label->alignment, ToVertical(label->verticalAlignment), label->wrap,
                label->drawColor(), label->shrinkToFit);
    } else if (auto* slider = dynamic_cast<const UISlider*>(&w)) {
        const Color tint = slider->worldTint();
        // Track, fill and handle are added in this order so that each lies over the one before.
        AddBox(out, slider->screenRect, &slider->trackSprite, slider->trackColor * tint);
        AddBox(out, slider->fillRect(), &slider->fillSprite, slider->fillColor * tint);
        AddBox(out, slider->handleRect(), &slider->handleSprite, slider->handleColor * tint);
    } else if (auto* dropdown = dynamic_cast<const UIDropdown*>(&w)) {
        AddBox(out, dropdown->screenRect, nullptr, dropdown->color * dropdown->worldTint());
    }
}

// The open list of a dropdown, above everything else.
void AddOpenList(DrawList& out, const UIDropdown& d) {
    const Color tint = d.worldTint();
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
        const Rect row = d.optionRect(i);
        // The row under the pointer and the currently selected row share the highlight colour, so
        // two rows can be lit at once.
        AddBox(out, row, nullptr,
               (i == d.hoveredOption() || i == d.value() ? d.highlightColor : d.listColor) * tint);
        AddText(out, d.options[static_cast<std::size_t>(i)], row, d.fontSize * d.pixelScale, false,
                TextAlign::Center, DrawCommand::VerticalAlign::Middle, false, d.textColor * tint);
    }
}

}  // namespace

void CollectInterface(const Scene& scene, DrawList& out) {
    std::vector<UICanvas*> canvases = scene.FindAll<UICanvas>();
    std::erase_if(canvases, [](const UICanvas* c) { return !c->enabled(); });
    // Stable, so canvases with equal sortingOrder keep the order FindAll gave them: A(5), B(0),
    // C(5) become B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(), [](const UICanvas* a, const UICanvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const UICanvas* canvas : canvases) {
        for (const Weak<UIWidget>& weak : canvas->widgets()) {
            const UIWidget* w = weak.get();
            // The canvas holds weak references, so a widget that no longer exists yields null here
            // and is skipped.
            if (w && w->isActiveAndEnabled()) AddWidget(out, *w);
        }
    }
    // Added after all canvases, so the list covers even those with a higher sortingOrder than the
    // dropdown's own.
    if (const UIDropdown* open = UIDropdown::open(); open && open->isActiveAndEnabled()) {
        AddOpenList(out, *open);
    }
}

}  // namespace host::sdl
