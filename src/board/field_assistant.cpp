/*
 * Builds the playing board from the current level and makes the chips that go on it. StartLevel
 * runs StartLevelRoutine, which waits for the interface, awaits CreateField and only then starts
 * the session. CreateField spreads its work over frames, so it watches its board folder through a
 * weak reference and gives up when a wait ends with the folder gone. Cells are registered in
 * Slot::all and hang under Slot::folder; the factories and the crush methods later find them
 * through Slot::GetSlot. The chip factories go through Create and Place, which put a node on a
 * cell or, failing that, under the folder.
 */
#include "board/field_assistant.hpp"

#include "board/slot.hpp"
#include "board/slot_generator.hpp"
#include "board/slot_gravity.hpp"
#include "board/slot_teleport.hpp"
#include "boosters/start_up_boosters.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "chips/simple_chip.hpp"
#include "chips/stone_chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/pair.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <vector>

namespace Zarvo {

using Utils::int2;
using Utils::Side;
using SideMath = Utils::Utils;

FieldAssistant* FieldAssistant::main = nullptr;

namespace {

float SlotOffset() {
    return ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
}

// The first entry with the name wins. The result points into SessionAssistant::chipInfos, so use
// it at once and do not keep it across a change of that list. nullptr covers both an unknown name
// and a missing session.
const SessionAssistant::ChipInfo* FindChipInfo(const std::string& name) {
    if (!SessionAssistant::main) return nullptr;
    for (const auto& info : SessionAssistant::main->chipInfos) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// The id matters only for kinds that come in colours; for the others the plain content name is the
// pool key.
std::string ContentNameOf(const SessionAssistant::ChipInfo& info, std::int32_t id) {
    return info.color ? info.contentName + std::string(Chip::ColorName(id)) : info.contentName;
}

std::string CellSuffix(int2 c) {
    return std::to_string(c.x) + "x" + std::to_string(c.y);
}

// Puts `child` under `parent` at its centre.
void AttachAtCentre(host::Node& child, host::Node& parent) {
    child.SetParent(&parent, false);
    child.localPosition = host::Vector3::zero();
}

}  // namespace

void FieldAssistant::Awake() {
    main = this;
}

void FieldAssistant::OnDestroy() {
    // An instance destroyed after a newer one has awoken must not clear the newer one's
    // registration.
    if (main == this) main = nullptr;
}

host::Vector3 FieldAssistant::SlotPosition(int2 c, std::int32_t width, std::int32_t height,
                                           float spacing) {
    const auto fx = static_cast<float>(c.x);
    const auto fy = static_cast<float>(c.y);
    // Subtracting half the span centres the board: with width 3 and spacing 0.7 the columns land
    // at -0.7, 0 and 0.7; with width 4 at -1.05, -0.35, 0.35 and 1.05.
    return {spacing * fx - spacing * static_cast<float>(width - 1) / 2.0f,
            spacing * fy - spacing * static_cast<float>(height - 1) / 2.0f, 0.0f};
}

void FieldAssistant::StartLevel() {
    StopAllRoutines();
    StartRoutine(StartLevelRoutine());
}

host::Routine FieldAssistant::StartLevelRoutine() {
    if (UIAssistant::main) UIAssistant::main->ShowPage("Loading");
    while (CPanel::uiAnimation > 0)
        co_await host::NextFrame();
    // The session stays disabled while the board is incomplete; this routine enables it again only
    // after CreateField has returned.
    if (SessionAssistant::main) SessionAssistant::main->SetEnabled(false);
    SessionAssistant::Reset();
    // Out of sight before the board assembles, whatever the camera showed last: no cell of it
    // shows until the session's slide brings the whole board in.
    if (GameCamera::main) GameCamera::main->MoveAway();
    co_await CreateField();
    // Looked up afresh, since many frames may have passed in CreateField. Without a level profile
    // no board was built, and the session stays disabled.
    if (SessionAssistant* session = SessionAssistant::main; session && LevelProfile::main) {
        session->SetEnabled(true);
        session->EventCounter();
        session->StartSession(LevelProfile::main->target, LevelProfile::main->limitation);
    }
}

void FieldAssistant::RemoveField() {
    if (host::Node* folder = Slot::folder.get()) folder->Destroy();
}

host::Routine FieldAssistant::CreateField() {
    RemoveField();
    if (!LevelProfile::main) co_return;
    field.emplace(LevelProfile::main->GetClone());
    if (SessionAssistant::main) SessionAssistant::main->colorMask = field->colorMask;

    host::Node* folderNode = scene().CreateNode("Slots");
    // Slot::folder is what RemoveField destroys, and a later build points it at its own folder.
    // This local weak reference keeps watching the folder of this build, so the checks after each
    // wait cannot mistake a newer board for this one.
    const host::Weak<host::Node> folder = folderNode;
    Slot::folder = folderNode;
    Slot::all.Clear();

    for (std::size_t i = 0; i < field->slots.size(); ++i) {
        co_await host::NextFrame();
        // Must come before BuildCell, which parents the new cell to Slot::folder.
        if (!folder) co_return;
        BuildCell(field->slots[i]);
    }
    // Runs once the cells are registered and before BuildWalls, which asks cells for their
    // neighbours.
    Slot::Initialize();
    co_await BuildWalls();
    if (!folder) co_return;
    co_await BuildOutline();
    if (!folder) co_return;
    SlotGravity::Reshading();
    co_await host::NextFrame();
    // The start-up boosters the player equipped join the board (and go with it).
    if (host::Node* board = folder.get()) SUBoosterButton::Generate(*board);
}

// Returns nullptr, with the cell left out of Slot::all, when the pool cannot supply a usable
// template. The chip comes last because PlaceStartingChip has to see the blocker that DecorateCell
// attached.
Slot* FieldAssistant::BuildCell(const SlotSettings& s) {
    ContentAssistant* content = ContentAssistant::main;
    const float d = SlotOffset();
    const host::Vector3 at = SlotPosition(s.position, field->width, field->height, d);
    host::Node* node = content ? content->GetItem("SlotEmpty", at) : nullptr;
    Slot* cell = node ? node->GetComponent<Slot>() : nullptr;
    if (!cell) {
        // A node that came without a Slot would otherwise stay in the scene outside the folder,
        // where RemoveField does not reach it.
        if (node) node->Destroy();
        host::Log::Error("FieldAssistant: the content pool has no \"SlotEmpty\" cell template");
        return nullptr;
    }
    node->name = "Slot_" + CellSuffix(s.position);
    node->SetParent(Slot::folder.get(), true);
    cell->coord = s.position;
    Slot::all.Add(s.position, cell);

    if (s.generator) node->AddComponent<SlotGenerator>();
    // The template may bring a teleport; int2::Null marks a cell that leads nowhere, and its
    // teleport is taken off again.
    if (SlotTeleport* teleport = cell->slotTeleport.get()) {
        if (s.teleport != int2::Null) {
            teleport->target_postion = s.teleport;
        } else {
            teleport->Remove();
        }
    }
    if (cell->slotGravity) cell->slotGravity->gravityDirection = s.gravity;
    DecorateCell(*cell, s);
    PlaceStartingChip(*cell, s);
    return cell;
}

// Relies on BuildCell having checked the content pool. Sugar drop exits, jelly and jam appear only
// when the level has that target, so a jelly_level of 2 in a Jam level adds no jelly; blockers are
// placed whatever the target. A missing pool item drops just its own decoration.
void FieldAssistant::DecorateCell(Slot& cell, const SlotSettings& s) {
    ContentAssistant* content = ContentAssistant::main;
    const FieldTarget target = LevelProfile::main->target;
    if (target == FieldTarget::SugarDrop && s.HasTag("SugarDrop")) {
        cell.sugarDropSlot = true;
        if (host::Node* exit = content->GetItem("SugarDrop")) {
            exit->name = "SugarDrop";
            AttachAtCentre(*exit, cell.node());
            exit->localRotation = static_cast<float>(SideMath::SideToAngle(s.gravity) + 90);
        }
    }
    if (!s.block_type.empty()) {
        if (host::Node* blockNode = content->GetItem(s.block_type)) {
            blockNode->name = s.block_type + "_" + CellSuffix(s.position);
            AttachAtCentre(*blockNode, cell.node());
            if (IBlock* block = blockNode->GetComponent<IBlock>()) {
                cell.block = block;
                block->slot = &cell;
                block->level = s.block_level;
                // Comes last, so that the block already has its slot and level when it
                // initializes.
                block->Initialize();
            }
        }
    }
    if (target == FieldTarget::Jelly && s.jelly_level > 0) {
        // Level 1 gets its own template; 2 and above share "Jelly".
        const char* kind = s.jelly_level == 1 ? "SingleLayerJelly" : "Jelly";
        if (host::Node* jellyNode = content->GetItem(kind)) {
            jellyNode->name = "Jelly_" + CellSuffix(s.position);
            AttachAtCentre(*jellyNode, cell.node());
            cell.jelly = jellyNode->GetComponent<Jelly>();
        }
    }
    if (target == FieldTarget::Jam) Jam::JamIt(&cell, s.jam);
}

// Leaves the cell without a chip, and reports nothing, when the settings name none, when the
// blocker cannot hold one, or when the catalogue or the pool lacks the kind.
void FieldAssistant::PlaceStartingChip(Slot& cell, const SlotSettings& s) {
    if (s.chip.empty()) return;
    if (IBlock* block = cell.block.get(); block && !block->CanItContainChip()) return;
    const SessionAssistant::ChipInfo* info = FindChipInfo(s.chip);
    if (!info) return;
    const std::string name = ContentNameOf(*info, s.color_id);
    host::Node* node = ContentAssistant::main->GetItem(name);
    if (!node) return;
    node->name = name;
    AttachAtCentre(*node, cell.node());
    if (Chip* chip = node->GetComponent<Chip>()) cell.SetChip(chip);
}

// An entry names the cell right of a vertical wall or above a horizontal one: (2, 1) in
// wall_vertical parts that cell from its left neighbour (1, 1). Both cells are told, each about
// its own side. The wait comes before the lookup, so an entry without a cell still takes its
// frame.
host::Routine FieldAssistant::BuildWalls() {
    // Copies: the field may be rebuilt by the time a wait ends.
    const std::vector<int2> vertical = field->wall_vertical;
    const std::vector<int2> horizontal = field->wall_horizontal;
    for (const int2 c : vertical) {
        co_await host::NextFrame();
        if (Slot* cell = Slot::GetSlot(c)) {
            // The neighbour is fetched before SetWall, so marking its side does not depend on what
            // SetWall does to the link between the two.
            Slot* left = (*cell)[Side::Left];
            cell->SetWall(Side::Left);
            if (left) left->SetWall(Side::Right);
        }
    }
    for (const int2 c : horizontal) {
        co_await host::NextFrame();
        if (Slot* cell = Slot::GetSlot(c)) {
            Slot* below = (*cell)[Side::Bottom];
            cell->SetWall(Side::Bottom);
            if (below) below->SetWall(Side::Top);
        }
    }
}

// Looks at the straight sides of each cell and puts a wall piece where there is no neighbour. The
// cells are first copied as weak references because Slot::all may change during the waits. `walls`
// remembers the edges done, so a repeated edge costs neither a piece nor a frame.
host::Routine FieldAssistant::BuildOutline() {
    std::vector<Utils::Pair<int2>> walls;
    std::vector<host::Weak<Slot>> cells(Slot::all.begin(), Slot::all.end());
    for (const host::Weak<Slot>& weak : cells) {
        for (Side side : SideMath::straightSides) {
            Slot* cell = weak.get();
            if (!cell) break;
            if ((*cell)[side]) continue;
            const Utils::Pair<int2> edge(cell->coord, cell->coord + side);
            if (std::find(walls.begin(), walls.end(), edge) != walls.end()) continue;
            co_await host::NextFrame();
            // The raw pointer from before the wait may no longer be valid, so it is taken again
            // from the weak reference. A cell that is gone by now ends the whole outline, not just
            // its own sides.
            cell = weak.get();
            if (!cell || !ContentAssistant::main) co_return;
            if (host::Node* wall = ContentAssistant::main->GetItem("Wall")) {
                wall->name = "Wall_" + std::string(SideName(side));
                AttachAtCentre(*wall, cell->node());
                // A fixed distance from the cell centre that does not follow slot_offset. At a
                // spacing of 0.7 the line between two cells lies at 0.35, so the piece sits just
                // beyond it.
                wall->localPosition = {static_cast<float>(SideMath::SideOffsetX(side)) * 0.353f,
                                       static_cast<float>(SideMath::SideOffsetY(side)) * 0.353f,
                                       0.0f};
                // Horizontal edges need the piece turned; left and right use the template as it
                // comes.
                if (side == Side::Top || side == Side::Bottom) wall->localRotation = 90.0f;
            }
            walls.push_back(edge);
        }
    }
}

// When the cell already holds a chip, the new node takes that chip's position instead of the one
// asked for; this has to be read before SetChip hands the cell over. A node without a Chip
// component goes under the folder even when the cell exists, and the result is then nullptr.
Chip* FieldAssistant::Place(host::Node* node, int2 coord, host::Vector3 position) {
    node->SetPosition(position);
    Chip* chip = node->GetComponent<Chip>();
    Slot* cell = Slot::GetSlot(coord);
    if (cell && cell->chip()) node->SetPosition(cell->chip()->node().position());
    if (cell && chip) {
        cell->SetChip(chip);
    } else if (host::Node* folder = Slot::folder.get()) {
        // Off the board it still belongs to the board, and goes with it.
        node->SetParent(folder, true);
    }
    return chip;
}

Chip* FieldAssistant::Create(const std::string& content, const std::string& name, int2 coord,
                             host::Vector3 position) {
    if (!ContentAssistant::main) return nullptr;
    host::Node* node = ContentAssistant::main->GetItem(content, position);
    if (!node) return nullptr;
    node->name = name;
    return Place(node, coord, position);
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, host::Vector3 position) {
    const std::int32_t colors = field ? field->colorCount : Field::kColorTableSize;
    // The drawn number is a place in the session's colorMask, which turns it into the colour id;
    // without a session it is the id itself. The clamp keeps the bound within 1..6, so a
    // colorCount of 0 still gives a chip.
    const std::int32_t r = host::RandomSource::Range(0, std::clamp(colors, 1, 6));
    const std::int32_t id =
        SessionAssistant::main ? SessionAssistant::main->colorMask[static_cast<std::size_t>(r)] : r;
    return GetNewSimpleChip(coord, position, id);
}

Chip* FieldAssistant::GetNewSimpleChip(int2 coord, host::Vector3 position, std::int32_t id) {
    const std::string colour(Chip::ColorName(id));
    return Create("SimpleChip" + colour, "Chip_" + colour, coord, position);
}

Chip* FieldAssistant::GetSugarChip(int2 coord, host::Vector3 position) {
    return Create("Sugar", "Sugar", coord, position);
}

Chip* FieldAssistant::GetNewStone(int2 coord, host::Vector3 position) {
    return Create("Stone", "Stone", coord, position);
}

Chip* FieldAssistant::GetNewCrossBomb(int2 coord, host::Vector3 position, std::int32_t id) {
    const std::string colour(Chip::ColorName(id));
    return Create("CrossBomb" + colour, "CrossBomb_" + colour, coord, position);
}

Chip* FieldAssistant::GetNewBomb(int2 coord, const std::string& powerup, host::Vector3 position,
                                 std::int32_t id) {
    const SessionAssistant::ChipInfo* info = FindChipInfo(powerup);
    if (!info) return nullptr;
    // The pool name comes from the catalogue entry, so a kind's contentName may differ from
    // `powerup`.
    const std::string name = ContentNameOf(*info, id);
    return Create(name, name, coord, position);
}

Chip* FieldAssistant::AddPowerup(int2 coord, const std::string& powerup) {
    Slot* cell = Slot::GetSlot(coord);
    if (!cell) return nullptr;
    std::int32_t id = 0;
    if (Chip* old = cell->chip()) {
        // The colour is read before the old chip's node is destroyed.
        id = old->id;
        old->node().Destroy();
    } else {
        id = host::RandomSource::Range(0, 6);
    }
    return GetNewBomb(coord, powerup, cell->node().position(), id);
}

// Only chips neither destroyed nor busy can be chosen. The replacement itself goes through the
// coordinate version, so a chosen chip that has no slot changes nothing.
void FieldAssistant::AddPowerup(const std::string& powerup) {
    std::vector<Chip*> candidates;
    for (SimpleChip* simple : scene().FindAll<SimpleChip>()) {
        Chip* chip = simple->chip();
        if (chip && !chip->destroyed() && !chip->busy()) candidates.push_back(chip);
    }
    if (candidates.empty()) return;
    Chip* chosen = SideMath::GetRandom(candidates);
    if (Slot* cell = chosen->slot.get()) AddPowerup(cell->coord, powerup);
}

void FieldAssistant::JellyCrush(int2 coord) {
    if (Slot* cell = Slot::GetSlot(coord)) {
        if (Jelly* jelly = cell->jelly.get()) jelly->JellyCrush();
    }
}

// With `radius`, a hit on (2, 2) first looks at (1, 2), (3, 2), (2, 1) and (2, 3), then at the
// cell itself. CanBeCrushedByNearSlot is asked only of the neighbours' blockers; the cell's own
// blocker is hit without it. Stones are destroyed beside the cell, not on it.
void FieldAssistant::BlockCrush(int2 coord, bool radius, bool force) {
    if (radius) {
        for (Side side : SideMath::straightSides) {
            Slot* near = Slot::GetSlot(coord + side);
            if (!near) continue;
            if (IBlock* block = near->block.get(); block && block->CanBeCrushedByNearSlot())
                block->BlockCrush(force);
            if (Chip* chip = near->chip(); chip && chip->node().GetComponent<StoneChip>())
                chip->DestroyChip();
        }
    }
    if (Slot* cell = Slot::GetSlot(coord)) {
        if (IBlock* block = cell->block.get()) block->BlockCrush(force);
    }
}

}  // namespace Zarvo
