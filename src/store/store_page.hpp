#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// The "Store" page on its panel node: the player's seeds, the item the store was opened
/// for, the offers of items for seeds and the billing products for seeds, and a line that
/// tells how the last purchase went.
void BuildStore(host::Node& panel);

}  // namespace Zarvo
