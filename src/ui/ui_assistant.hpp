#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/weak.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Node;
}

namespace Zarvo {

class AdMobUIManager;
class CPanel;

/// Owns the pages and panels of the interface. Showing a page makes exactly its panels
/// visible, changes the music, sets the game-time scale and tells every `onShowPage`
/// listener. Reached through `main`.
class UIAssistant : public host::Component {
  public:
    /// A named set of panels (scene data).
    struct Page {
        std::string name;
        /// Panels made visible by this page.
        std::vector<host::Weak<CPanel>> panels;
        /// Panels this page leaves as they are.
        std::vector<host::Weak<CPanel>> ignoring_panels;
        /// Music track name to play on this page; "-" keeps the current music.
        std::string soundtrack = "-";
        /// The page shown at start (the first page with this flag wins).
        bool default_page = false;
        /// Whether showing the page sets the game-time scale to `timeScale`.
        bool setTimeScale = true;
        /// 1 = normal speed, 0 = game time frozen.
        float timeScale = 1.0f;
    };

    /// Callbacks without arguments.
    using Action = host::UIEvent<>;

    static UIAssistant* main;

    /// Called when the screen size changes. Cleared when the assistant is destroyed; a
    /// listener that captures a component removes itself (by its id) in OnDestroy.
    static Action onScreenResize;
    /// Called with the page name after every page change. Cleared like `onScreenResize`.
    static host::UIEvent<const std::string&> onShowPage;

    /// The advertising hooks, found at creation on the node named "Admob" (may be empty).
    host::Weak<AdMobUIManager> Admob;
    /// Extra subtrees whose panels belong to the interface.
    std::vector<host::Weak<host::Node>> UImodules;
    /// Screen width and height in pixels seen on the last check.
    host::Vector2 screenSize;
    /// Every panel of the interface, collected by ArraysConvertation.
    std::vector<host::Weak<CPanel>> panels;
    std::vector<Page> pages;
    /// Name of the page shown; "" before the first page.
    std::string currentPage;
    /// Name of the page shown before it; "" when none.
    std::string previousPage;

    /// The form game code uses: "Pause" also shows the banner advert, "Field" hides it; then
    /// ShowPage(page_name, false).
    void ShowPage(const std::string& page_name);
    /// Shows the first page named `page_name`; an unknown name does nothing.
    void ShowPage(const std::string& page_name, bool immediate);
    /// The page change. Refused (dropped, not queued) while `CPanel::uiAnimation` is above 0
    /// or when `page` is already the current page. `immediate` skips the panels' clips.
    void ShowPage(const Page& page, bool immediate);

    /// The first page with `default_page` set, or nullptr.
    const Page* GetDefaultPage() const;
    /// The first page with that name, or nullptr.
    const Page* FindPage(std::string_view name) const;
    /// The first panel whose node has that name, or nullptr.
    CPanel* FindPanel(std::string_view panel_name) const;

    /// Sets `freez` of the first panel with that name; nothing when there is none.
    void FreezPanel(const std::string& panel_name, bool value);
    /// SetVisible on the first panel with that name; nothing when there is none.
    void SetPanelVisible(const std::string& panel_name, bool visible, bool immediate);
    /// Hides every panel with its clip; `currentPage` is left unchanged.
    void HideAll();
    /// ShowPage(previousPage) through the one-argument form.
    void ShowPreviousPage();
    const std::string& GetCurrentPage() const { return currentPage; }

    /// Collects `panels`: every CPanel below this node, then below each node of `UImodules`,
    /// inactive ones included, in scene order.
    void ArraysConvertation();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    bool collected_ = false;
};

}  // namespace Zarvo
