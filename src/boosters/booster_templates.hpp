#pragma once

namespace Zarvo {

class ContentAssistant;

/// The logic objects the booster buttons take from the content pool: "BoosterCut" (spoon),
/// "BoosterFinger" and "BoosterSwitch" (hand), each with its picture and clip on the board;
/// and the start-up boosters' effects ("SUBoosterBombs", "SUBoosterRainbow",
/// "SUBoosterLadybird").
void RegisterBoosterTemplates(ContentAssistant& content);

}  // namespace Zarvo
