/*
 * Passes a click on to the field assistant once panels are still and a level is selected.
 */
#include "map/star_level_button.hpp"

#include "board/field_assistant.hpp"
#include "grid/level_profile.hpp"
#include "ui/cpanel.hpp"

namespace Zarvo {

void StarLevelButton::OnClick() {
    if (CPanel::uiAnimation > 0 || !FieldAssistant::main || !LevelProfile::main) return;
    FieldAssistant::main->StartLevel();
}

}  // namespace Zarvo
