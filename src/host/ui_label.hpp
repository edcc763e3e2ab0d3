#pragma once

#include "host/math.hpp"
#include "host/render.hpp"
#include "host/ui_widget.hpp"

#include <string>

namespace host {

enum class UIVerticalAlign { Top, Middle, Bottom };

/// Text inside its rectangle. Labels let the pointer through unless `raycastTarget` is set.
class UILabel : public UIWidget {
  public:
    UILabel() { raycastTarget = false; }

    std::string text;        ///< UTF-8; '\n' breaks lines
    float fontSize = 36.0f;  ///< line height in reference pixels
    Color color = Color::white();
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    UIVerticalAlign verticalAlignment = UIVerticalAlign::Middle;
    /// Break lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
    /// Draw the text smaller where its longest line would be wider than the rectangle: a
    /// caption that must fit its button in every language.
    bool shrinkToFit = false;

    /// Line height in screen pixels.
    float pixelFontSize() const { return fontSize * pixelScale; }
    /// `color` times the node tints.
    Color drawColor() const { return color * worldTint(); }
};

}  // namespace host
