#pragma once

#include "host/math.hpp"
#include "host/ui_widget.hpp"

#include <string>

namespace host {

/// A picture filling its rectangle (or a plain colour when `sprite` is empty).
class UIImage : public UIWidget {
  public:
    std::string sprite;  ///< name of a file under content/sprites/ without extension
    Color color = Color::white();
    /// Draw the sprite at its own aspect ratio, centred, as large as fits the rectangle.
    bool preserveAspect = false;

    /// What to draw with: `color`, the node tints, and the state tint of a button on the
    /// same node.
    Color drawColor() const;
};

}  // namespace host
