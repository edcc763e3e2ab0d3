#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the power-up templates and their effects. Per colour name ("SimpleBombRed" ...):
/// "SimpleBomb", "CrossBomb" (waves on the four straight sides), "HorizontalBomb" (Left and
/// Right) and "VerticalBomb" (Top and Bottom); each is the chip of its colour on the child
/// "Sprite" with its white symbol over it and "powerup_glow" behind, the cross bombs with the
/// arm children "SideLeft", "SideRight", "SideTop" and "SideBottom". Effects: "SimpleMixEffect",
/// "SimpleCrossMixEffect" (children "WaveLeft", "WaveRight", "WaveTop", "WaveBottom"),
/// "CrossMixEffect", "BombCrushEffect" and "CrossBombCrushEffect"; each plays its clip of its
/// own name and removes itself when done.
void RegisterPowerupTemplates(ContentAssistant& content);

}  // namespace Zarvo
