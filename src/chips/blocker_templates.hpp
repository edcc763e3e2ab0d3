#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the templates of the blockers in the cell's block place and their effects:
/// "Block" (sprites block_1..3, clips "BlockCrush" and "BlockDestroy"), "Branch", "Weed"
/// (clip "JellyDestroy"), and the particle bursts "BlockCrushEffect", "BranchCrush",
/// "WeedCrushEffect" and "JellyCrushEffect". Pictures sit on the child "Sprite" (sorting
/// layer "Blocks"), so clips leave the object's own transform alone.
void RegisterBlockerTemplates(ContentAssistant& content);

}  // namespace Zarvo
