/*
 * Switches the interface between named pages by showing and hiding a collected list of panels.
 * Awake publishes the instance through main, Start collects the panels and shows the default page,
 * and Update polls the screen size to raise the resize event. The ShowPage forms that take a name
 * end in the one that takes a Page, which makes the change. Calls that change panels collect the
 * list first if that has not happened yet, so they also work before Start. Panels are held weakly,
 * and entries whose panel is gone are skipped.
 */
#include "ui/ui_assistant.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/audio_assistant.hpp"
#include "ui/cpanel.hpp"

#include <algorithm>

namespace Zarvo {

UIAssistant* UIAssistant::main = nullptr;
UIAssistant::Action UIAssistant::onScreenResize;
host::UIEvent<const std::string&> UIAssistant::onShowPage;

namespace {

host::Vector2 CurrentScreenSize() {
    const host::Input& input = host::Input::Get();
    return {static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
}

// Depth first in child order, the node's own panels before its children's.
void CollectPanels(const host::Node& node, std::vector<host::Weak<CPanel>>& out) {
    for (CPanel* panel : node.GetComponents<CPanel>())
        out.emplace_back(panel);
    for (const auto& child : node.children())
        CollectPanels(*child, out);
}

bool Lists(const std::vector<host::Weak<CPanel>>& list, const CPanel* panel) {
    return std::any_of(list.begin(), list.end(),
                       [panel](const host::Weak<CPanel>& p) { return p.get() == panel; });
}

}  // namespace

void UIAssistant::Awake() {
    main = this;
    screenSize = CurrentScreenSize();
    if (host::Node* admob = scene().Find("Admob")) Admob = admob->GetComponent<AdMobUIManager>();
}

void UIAssistant::Start() {
    // Collects again even if an earlier ShowPage already did, which picks up panels added since
    // then.
    ArraysConvertation();
    if (const Page* page = GetDefaultPage()) ShowPage(*page, true);
}

void UIAssistant::Update() {
    const host::Vector2 now = CurrentScreenSize();
    // A change of one pixel in one side already gives a squared length of 1, far above this
    // threshold.
    if ((now - screenSize).sqrMagnitude() >= 1e-10f) {
        // Stored before the event, so a listener that reads screenSize gets the new size.
        screenSize = now;
        onScreenResize.Invoke();
    }
}

void UIAssistant::OnDestroy() {
    // A newer assistant may already have put itself in main; the older one must then leave main
    // and the shared events alone.
    if (main != this) return;
    main = nullptr;
    // The listeners belong to this scene's widgets; the next scene starts with none.
    onScreenResize.RemoveAllListeners();
    onShowPage.RemoveAllListeners();
}

void UIAssistant::ArraysConvertation() {
    panels.clear();
    CollectPanels(node(), panels);
    for (const host::Weak<host::Node>& module : UImodules) {
        if (module) CollectPanels(*module, panels);
    }
    collected_ = true;
}

void UIAssistant::ShowPage(const std::string& page_name) {
    if (AdMobUIManager* admob = Admob.get()) {
        if (page_name == "Pause") {
            admob->ShowBanner();
        } else if (page_name == "Field") {
            admob->HideBanner();
        }
    }
    ShowPage(page_name, false);
}

void UIAssistant::ShowPage(const std::string& page_name, bool immediate) {
    if (const Page* page = FindPage(page_name)) ShowPage(*page, immediate);
}

void UIAssistant::ShowPage(const Page& requested, bool immediate) {
    // currentPage changes only below this line, so a refused request leaves both page names as
    // they were.
    if (CPanel::uiAnimation > 0 || currentPage == requested.name || pages.empty()) return;
    // Listeners may edit the page list; work on a copy of the page.
    const Page page = requested;
    // Pages may be shown before Start (scene set-up); the panels must be known by then.
    if (!collected_) ArraysConvertation();

    // Both names change before any panel does, so code run by SetVisible or by a listener already
    // sees the new page.
    previousPage = currentPage;
    currentPage = page.name;

    const auto snapshot = panels;  // showing a panel may run code that edits the list
    for (const host::Weak<CPanel>& weak : snapshot) {
        CPanel* panel = weak.get();
        if (!panel) continue;
        // The page's own list is tested first: a panel in it is shown even with freez set or when
        // it is also in ignoring_panels. An unlisted panel is hidden unless one of those two
        // protects it.
        if (Lists(page.panels, panel)) {
            panel->SetVisible(true, immediate);
        } else if (!Lists(page.ignoring_panels, panel) && !panel->freez) {
            panel->SetVisible(false, immediate);
        }
    }

    // Passes the name from the local copy, so the reference stays valid if a listener edits pages
    // or changes currentPage.
    onShowPage.Invoke(page.name);

    // A track that is already current is not started again, so pages that share a soundtrack play
    // it on without a break.
    if (page.soundtrack != "-" && AudioAssistant::main &&
        AudioAssistant::main->currentTrack != page.soundtrack) {
        AudioAssistant::main->PlayMusic(page.soundtrack);
    }
    if (page.setTimeScale) host::Time::SetTimeScale(page.timeScale);
}

const UIAssistant::Page* UIAssistant::GetDefaultPage() const {
    for (const Page& page : pages) {
        if (page.default_page) return &page;
    }
    return nullptr;
}

// The pointer refers into `pages` and dangles once that vector reallocates, so use it at once or
// copy the page.
const UIAssistant::Page* UIAssistant::FindPage(std::string_view name) const {
    for (const Page& page : pages) {
        if (page.name == name) return &page;
    }
    return nullptr;
}

// Being const, this does not collect the panels itself; callers in this class do so first.
CPanel* UIAssistant::FindPanel(std::string_view panel_name) const {
    for (const host::Weak<CPanel>& weak : panels) {
        if (CPanel* panel = weak.get(); panel && panel->node().name == panel_name) return panel;
    }
    return nullptr;
}

void UIAssistant::FreezPanel(const std::string& panel_name, bool value) {
    if (!collected_) ArraysConvertation();
    if (CPanel* panel = FindPanel(panel_name)) panel->freez = value;
}

void UIAssistant::SetPanelVisible(const std::string& panel_name, bool visible, bool immediate) {
    if (!collected_) ArraysConvertation();
    if (CPanel* panel = FindPanel(panel_name)) panel->SetVisible(visible, immediate);
}

// Unlike a page change, this also hides panels with freez set.
void UIAssistant::HideAll() {
    if (!collected_) ArraysConvertation();
    const auto snapshot = panels;
    for (const host::Weak<CPanel>& weak : snapshot) {
        if (CPanel* panel = weak.get()) panel->SetVisible(false, false);
    }
}

void UIAssistant::ShowPreviousPage() {
    // A copy: the page change overwrites previousPage.
    const std::string page = previousPage;
    // A completed change swaps the two names: from "Pause" with "Field" before it, this shows
    // "Field" and makes "Pause" the previous page, so a second call goes back.
    ShowPage(page);
}

}  // namespace Zarvo
