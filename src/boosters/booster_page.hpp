#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// The strip of the "Booster" page over the booster bar: the chosen booster's picture, what to
/// do with it, and a cross that puts it away unused.
void BuildBoosterHint(host::Node& panel);

}  // namespace Zarvo
