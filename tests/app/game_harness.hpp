#pragma once

#include "app/game_scene.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "host/ads.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/headless_loop.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/render.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "input/control_assistant.hpp"
#include "profile/user_profile.hpp"
#include "profile/user_profile_utils.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The whole game run by the headless loop, pressed through the pointer as a player presses
// it: building it, pressing buttons and cells, waiting for what should come.
class GameHarness {
  protected:
    static void Screen(int width, int height) {
        host::Input::Get().Reset();
        host::Input::Get().screenWidth = width;
        host::Input::Get().screenHeight = height;
    }
    void EndScene() {
        loop.reset();
        scene.reset();
        Zarvo::Level::ResetRegistry();
        host::Input::Get().Reset();
    }

    // Without sounds unless asked: making them is most of a scene's start in a debug build.
    std::vector<Zarvo::ContentFault> Build(GameSceneOptions options = {0, false, {}},
                                           const host::Resources* content = nullptr) {
        scene = std::make_unique<host::Scene>(5);
        loop = std::make_unique<host::HeadlessLoop>(*scene);
        const host::FolderResources real(MATCH3_SOURCE_CONTENT);
        return BuildGameScene(*scene, content ? *content : real,
                              GameServices{store, audio, clock, platform, billing, ads}, options);
    }

    // A returning player: level 1 won once, levels 1 to `open` open.
    void ReturningPlayer(int open) {
        Zarvo::UserProfile profile;
        profile.current_level = open;
        profile.Set("life", 5);
        Zarvo::UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        store.SetInt("FirstPass", 1);
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 1200) {
        return loop->RunUntil(done, frames);
    }
    std::string Page() const {
        return Zarvo::UIAssistant::main ? Zarvo::UIAssistant::main->currentPage : "";
    }

    // The node at this path below the interface root.
    host::Node* Find(const std::string& path) const { return scene->Find("UI")->Find(path); }
    bool Shown(const std::string& path) const {
        const host::Node* node = Find(path);
        return node && node->activeInHierarchy();
    }
    // The active button at this path below the interface root, laid out.
    host::UIButton* Button(const std::string& path) const {
        return Shown(path) ? Find(path)->GetComponent<host::UIButton>() : nullptr;
    }
    // A press at `at`, moved to `to` in two frames, released.
    void Press(host::Vector2 at, host::Vector2 to) {
        using Kind = host::InputEvent::Kind;
        loop->QueueNow(Kind::MouseDown, at);
        loop->Step();
        loop->QueueNow(Kind::MouseMove, (at + to) * 0.5f);
        loop->Step();
        loop->QueueNow(Kind::MouseMove, to);
        loop->Step();
        loop->QueueNow(Kind::MouseUp, to);
        loop->Step();
    }
    // A press and release on the button, once the interface has settled (clips of panels
    // done: the game drops page changes asked for while they play).
    void Click(const std::string& path) {
        ASSERT_TRUE(RunUntil([] { return Zarvo::CPanel::uiAnimation == 0; }, 120));
        loop->Step();  // a page shown during the last frame is laid out in the next
        host::UIButton* button = Button(path);
        ASSERT_NE(button, nullptr) << path;
        const host::Vector2 at = button->screenRect.center();
        Press(at, at);
    }
    // The camera's slide has brought the board into its frame.
    static bool BoardInView() {
        const Zarvo::GameCamera* camera = Zarvo::GameCamera::main;
        return camera && camera->playing &&
               (camera->node().localPosition - camera->targetPosition).sqrMagnitude() < 1e-6f;
    }
    host::Vector2 CellOnScreen(Zarvo::Utils::int2 c) const {
        const auto* camera = Zarvo::ControlAssistant::main->controlCamera.get();
        return camera->WorldToScreenPoint(Zarvo::Slot::GetSlot(c)->node().position());
    }

    host::MemoryKeyValueStore store;
    host::RecordingAudio audio;
    host::FakeClock clock;
    host::FixedPlatform platform;
    host::SandboxBilling billing{{}};
    host::HouseAds houseAds;
    host::Ads* ads = nullptr;  ///< none: no advertising hooks
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::HeadlessLoop> loop;
};

}  // namespace app
