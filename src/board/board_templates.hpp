#pragma once

namespace Zarvo {

class ContentAssistant;

/// Registers the templates of the board itself: the cell "SlotEmpty" (Slot, SlotGravity,
/// SlotTeleport, a collider for the pointer, the tile on sorting layer "Slots"), the
/// outline piece "Wall", the sugar-drop exit marker "SugarDrop", and the covers
/// "SingleLayerJelly", "Jelly" and "Jam", and with them the blockers (RegisterBlockerTemplates).
void RegisterBoardTemplates(ContentAssistant& content);

}  // namespace Zarvo
