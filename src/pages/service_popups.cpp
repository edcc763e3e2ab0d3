/*
 * Builds two popups, the request for a rating and the notice of a new version, whose main buttons
 * call methods of ServiceAssistant. The calls are wrapped by OnService, which takes a pointer to a
 * member function and finds the service only when the button is pressed. The popups can therefore
 * be built before the service exists, and a press without one does nothing. Closing the version
 * notice goes through UIAssistant instead.
 */
#include "pages/service_popups.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "services/service_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"

#include <functional>
#include <string>

namespace Zarvo {

namespace {

// Runs `action` on the service, when there is one.
std::function<void()> OnService(void (ServiceAssistant::*action)()) {
    // Only the member pointer is captured, never the service itself, so no dangling pointer is
    // kept if the service is replaced or destroyed.
    return [action] {
        if (ServiceAssistant* service = ServiceAssistant::main) (service->*action)();
    };
}

}  // namespace

void BuildRateIt(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 820.0f, "rate_title");
    // Five stars, the middle three raised a little: what the player is asked to give.
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the card: the five x values are -208, -104, 0, 104 and 208.
        const float x = (static_cast<float>(i) - 2.0f) * 104.0f;
        // The lift gives a shallow arch of 0, 12, 26, 12 and 0, added to the row's base of -190,
        // so the middle star stands at -164.
        const float lift = i == 2 ? 26.0f : (i == 1 || i == 3) ? 12.0f : 0.0f;
        ui::AddImage(card, "Star" + std::to_string(i + 1), "star", {0.5f, 1.0f}, {96.0f, 96.0f},
                     {x, -190.0f + lift});
    }
    ui::AddPhrase(card, "Text", "rate_text", {0.5f, 1.0f}, {540.0f, 160.0f}, {0.0f, -340.0f}, 38.0f,
                  false);
    // The main choice has a row of its own above the two smaller ones, which share the row at y =
    // 150 and have 20 between them.
    ui::AddButton(card, "RateIt", "rate_now", {0.5f, 0.0f}, {440.0f, 110.0f}, {0.0f, 300.0f},
                  OnService(&ServiceAssistant::RateIt));
    host::UIButton* later =
        ui::AddButton(card, "Later", "rate_later", {0.5f, 0.0f}, {260.0f, 96.0f}, {-140.0f, 150.0f},
                      OnService(&ServiceAssistant::Later), 36.0f);
    // The device's back key counts as "Later" and not as "No, thanks", so backing out doesn't give
    // the refusal.
    later->node().AddComponent<AndroidBackButton>();
    ui::AddButton(card, "NoThanks", "rate_no", {0.5f, 0.0f}, {260.0f, 96.0f}, {140.0f, 150.0f},
                  OnService(&ServiceAssistant::NoThanks), 36.0f);
}

void BuildNewVersion(host::Node& panel) {
    // This popup brings its own dimming layer, put in before the card so that it lies under it.
    ui::AddDim(panel);
    host::Node& card = ui::AddCard(panel, 620.0f, "newversion_title");
    ui::AddPhrase(card, "Text", "newversion_text", {0.5f, 1.0f}, {540.0f, 200.0f}, {0.0f, -250.0f},
                  38.0f, false);
    ui::AddButton(card, "Download", "newversion_download", {0.5f, 0.0f}, {440.0f, 110.0f},
                  {0.0f, 110.0f}, OnService(&ServiceAssistant::DownloadUpdate));
    // Anchored to the card's top right corner and moved in by 46, half its size, so the button's
    // corner meets the card's. The caption is a symbol and not a phrase key, so it needs no
    // translation.
    host::UIButton* close =
        ui::AddButton(card, "Close", ui::Caption::Symbol("\u2715"), {1.0f, 1.0f}, {92.0f, 92.0f},
                      {-46.0f, -46.0f}, [] {
                          // Hides this one panel by name and doesn't call ShowPage, so no other
                          // page is asked for.
                          if (UIAssistant::main)
                              UIAssistant::main->SetPanelVisible("NewVersion", false, false);
                      });
    // The device's back key closes the notice without starting the download.
    close->node().AddComponent<AndroidBackButton>();
}

}  // namespace Zarvo
