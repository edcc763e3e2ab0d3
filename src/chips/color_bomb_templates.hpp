#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the colour power-ups and their bolt. Per colour name ("ColorBombRed" ...):
/// "ColorBomb", the dark orb with a core of the chip of its colour and a halo of that colour,
/// and "UltraColorBomb", the larger bright orb; both with the chip clips on the child "Sprite",
/// the colour bomb's "Destroying" a charge-and-vanish of 0.6 s, the ultra's "Hit" a 0.35 s flare
/// and its "Destroying" a 0.4 s burst. "Lightning": the line a Lightning draws, on sorting layer
/// "Effects", with the 0.2 s "LightningFadeOut" clip.
void RegisterColorBombTemplates(ContentAssistant& content);

}  // namespace Zarvo
