#pragma once

#include "chips/i_chip_logic.hpp"
#include "host/component.hpp"

namespace Zarvo {

/// Common base of the power-up logic components.
class IBomb : public host::Component, public IChipLogic {};

}  // namespace Zarvo
