#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the rainbow heart and the ladybird, per colour name ("RainbowHeartRed",
/// "LadybirdRed" ...). The heart is the chip of its colour with the rainbow heart over it and
/// the glow behind, on the child "Sprite", with the chip clips plus "Match" (a 0.4 s pulse loop
/// while its branches run). The ladybird is the insect on the child "Sprite" / "LadybirdBody"
/// (its direction sprite) with the shell tinted in its colour; the chip clips plus "Flying" (a
/// 0.16 s flutter loop).
void RegisterHeartLadybirdTemplates(ContentAssistant& content);

}  // namespace Zarvo
