#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// The request to rate the game, over the level map: "Rate it", "Later", "No, thanks"
/// (ServiceAssistant's actions).
void BuildRateIt(host::Node& panel);

/// The panel announcing a new version in the stores, with the button to get it.
void BuildNewVersion(host::Node& panel);

}  // namespace Zarvo
