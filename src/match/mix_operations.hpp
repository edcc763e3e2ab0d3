#pragma once

#include <string_view>

namespace Zarvo {

class Chip;

/// A chip logic that owns combination operations, reached by the name a row of the mix
/// table gives ("SimpleMix", "CrossMix", ...).
class IMixOperations {
  public:
    virtual ~IMixOperations() = default;

    /// Runs the operation `function` on this chip with the consumed partner `secondary`;
    /// false, doing nothing, when this component has no operation of that name.
    virtual bool InvokeMix(std::string_view function, Chip* secondary) = 0;
};

}  // namespace Zarvo
