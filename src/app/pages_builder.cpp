/*
 * Builds the interface from two tables: one names the panels and the function that fills each, the
 * other describes pages as lists of panel names. Build goes through the first table, creating
 * nodes under the root and remembering the panels by name, then resolves the second table against
 * those names and hands the pages to UIAssistant. The order matters, since a page can refer only
 * to panels that already exist. ShowsMap reads the page table alone, so it can answer before any
 * interface is built.
 */
#include "app/pages_builder.hpp"

#include "ads/house_ads_view.hpp"
#include "boosters/booster_page.hpp"
#include "debug/debug_panel_view.hpp"
#include "host/node.hpp"
#include "host/ui_rect.hpp"
#include "hud/hud_builder.hpp"
#include "map/map_screens.hpp"
#include "pages/first_play_guide.hpp"
#include "pages/level_screens.hpp"
#include "pages/quit_confirm.hpp"
#include "pages/service_popups.hpp"
#include "store/store_page.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "wheel/wheel_pages.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app {

using namespace Zarvo;

namespace {

// `name` serves both as the node's name and as the key by which pages find the panel, so it has to
// be unique in the list.
struct PanelSpec {
    const char* name;
    std::function<void(host::Node&)> build;
    /// Pops in and out (the popups); others change at once.
    bool pop = false;
    /// A layer that decides for itself when it shows, on no page: no panel.
    bool layer = false;
};

// Each entry of `panels` must match a PanelSpec that is not a layer. The fields after it may be
// left out of a table row and then take the defaults below.
struct PageSpec {
    const char* name;
    std::vector<const char*> panels;
    const char* soundtrack = "-";
    float timeScale = 1.0f;
    bool default_page = false;
};

// Bottom first: later panels draw over earlier ones.
std::vector<PanelSpec> Panels(const MapChapters& map, host::HouseAds* houseAds) {
    // The first entry keeps a reference to `map`, not a copy. Build uses the list up within its
    // loop, while its caller's `map` is still alive; a list stored for longer would need `map` to
    // outlive it.
    return {
        {"Map", [&map](host::Node& panel) { BuildMap(panel, map); }},
        {"LevelList", BuildLevelList},
        {"HUD", BuildHud},
        {"BoosterHint", BuildBoosterHint},
        {"FirstPlayGuide", BuildFirstPlayGuide, false, true},
        {"Loading", BuildLoading},
        {"TargetBanner", BuildTargetBanner, true},
        {"Dim", BuildDim},
        {"LevelSelectedPopup", BuildLevelSelectedPopup, true},
        {"NotEnoughLifes", BuildNotEnoughLifes, true},
        {"PausePopup", BuildPause, true},
        {"QuitConfirmPopup", BuildQuitConfirm, true},
        {"NoMoreMovesPopup", BuildNoMoreMoves, true},
        {"WinPopup", BuildWin, true},
        {"LosePopup", BuildLose, true},
        {"SpinWheel", BuildSpinWheel, true},
        {"SpinWheelReward", BuildSpinWheelReward, true},
        {"Store", BuildStore, true},
        {"RateItPopup", BuildRateIt, true},
        {"NewVersion", BuildNewVersion, true},
        {"HouseAds",
         [houseAds](host::Node& layer) {
             // Without advertisements the layer's node is still created, but stays empty.
             if (houseAds) BuildHouseAds(layer, *houseAds);
         },
         false, true},
        {"Debug", BuildDebugPanelView, false, true},
    };
}

const std::vector<PageSpec>& Pages() {
    // Made on the first call and shared from then on, so Build and ShowsMap work from the same
    // rows.
    static const std::vector<PageSpec> pages = {
        {"LevelList", {"Map", "LevelList"}, "map", 1.0f, true},
        {"LevelSelectedPopup", {"Map", "LevelList", "Dim", "LevelSelectedPopup"}, "map"},
        {"NotEnoughLifes", {"Map", "LevelList", "Dim", "NotEnoughLifes"}, "map"},
        {"Loading", {"Loading"}},
        {"Field", {"HUD"}, "level"},
        {"Booster", {"HUD", "BoosterHint"}},
        {"Pause", {"HUD", "Dim", "PausePopup"}, "-", 0.0f},
        {"QuitConfirm", {"HUD", "Dim", "QuitConfirmPopup"}, "-", 0.0f},
        {"TargetIsReached", {"HUD", "TargetBanner"}},
        {"NoMoreMoves", {"HUD", "Dim", "NoMoreMovesPopup"}},
        {"YouWin", {"Dim", "WinPopup"}},
        {"YouWinBestScore", {"Dim", "WinPopup"}},
        {"YouLose", {"Dim", "LosePopup"}},
        {"SpinWheel", {"Map", "Dim", "SpinWheel"}, "map"},
        {"SpinWheelReward", {"Map", "Dim", "SpinWheel", "SpinWheelReward"}, "map"},
        // Shopping in the middle of a level stops its clock.
        {"Store", {"Map", "Dim", "Store"}, "-", 0.0f},
        {"RateIt", {"Map", "LevelList", "Dim", "RateItPopup"}, "map"},
    };
    return pages;
}

}  // namespace

bool PagesBuilder::ShowsMap(std::string_view name) {
    for (const PageSpec& spec : Pages()) {
        if (spec.name != name) continue;
        // The names are plain C strings, and == between two of those would compare addresses.
        // Wrapping one in string_view compares the text. "Store" lists "Map" and gives true,
        // "Field" lists only "HUD" and gives false.
        return std::find_if(spec.panels.begin(), spec.panels.end(), [](const char* panel) {
                   return std::string_view(panel) == "Map";
               }) != spec.panels.end();
    }
    // A name that is no page counts as not showing the map.
    return false;
}

PagesBuilder::Result PagesBuilder::Build(host::Node& root, Zarvo::UIAssistant& ui,
                                         const Zarvo::MapChapters& map, host::HouseAds* houseAds) {
    std::map<std::string, host::Weak<Zarvo::CPanel>> byName;
    // Nodes are added to the root in list order, which is what gives the panels their drawing
    // order.
    for (const PanelSpec& spec : Panels(map, houseAds)) {
        host::UIRect* rect = ui::AddRect(root, spec.name);
        host::Node& node = rect->node();
        // A layer is filled but gets no CPanel and no entry in `byName`, so a page row naming it
        // would fail below.
        if (spec.layer) {
            spec.build(node);
            continue;
        }
        auto* panel = node.AddComponent<Zarvo::CPanel>();
        if (spec.pop) panel->UsePopClips();
        spec.build(node);
        byName[spec.name] = panel;
    }
    for (const PageSpec& spec : Pages()) {
        Zarvo::UIAssistant::Page page;
        page.name = spec.name;
        // at() throws std::out_of_range for an unknown name, so a misspelt panel stops the build
        // instead of leaving a page with a gap.
        for (const char* panel : spec.panels)
            page.panels.push_back(byName.at(panel));
        page.soundtrack = spec.soundtrack;
        page.timeScale = spec.timeScale;
        page.default_page = spec.default_page;
        // Pages are appended to those `ui` already holds; building twice on the same `ui` would
        // list them twice.
        ui.pages.push_back(std::move(page));
    }
    // Not a panel: the board's frame is needed whichever page shows.
    host::UIRect* area = ui::AddRect(root, "FieldArea");
    PlaceFieldArea(area->node());
    // The handle is weak: the node tree owns the area, and the caller has to check that it still
    // exists.
    return {host::Weak<host::UIRect>(area)};
}

}  // namespace app
