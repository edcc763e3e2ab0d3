#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the templates of the chips and their effects: "SimpleChip" + each colour name
/// ("SimpleChipRed" ...), "Stone", "Sugar", "StoneCrush" and "ScoreBubble". Each chip has a
/// Chip, its logic and a clip player on the object and its picture on the child "Sprite"
/// (sorting layer "Chips"), with the clips "Awake", "Hit", "Flashing" and "Destroying". The
/// power-ups and their effects come with them (RegisterPowerupTemplates).
void RegisterChipTemplates(ContentAssistant& content);

}  // namespace Zarvo
