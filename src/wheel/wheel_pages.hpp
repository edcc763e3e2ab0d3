#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// The "SpinWheel" page on its panel node: the wheel with its eight sector icons and the
/// pointer, the spin and stop buttons, what a spin costs now, and the way back.
void BuildSpinWheel(host::Node& panel);
/// The "SpinWheelReward" page: the sector won, named, and a button back to the wheel.
void BuildSpinWheelReward(host::Node& panel);

}  // namespace Zarvo
