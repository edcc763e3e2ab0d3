#pragma once

#include "app/game_scene.hpp"
#include "app/window_runner.hpp"
#include "board/level.hpp"
#include "host/ads.hpp"
#include "host/app_events.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/sdl/window.hpp"
#include "host/ui_label.hpp"
#include "store/store_catalogue.hpp"
#include "ui/cpanel.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace app {

inline constexpr float kFrame = 1.0f / 60.0f;

// The game as the window runs it: SDL's dummy video driver, its software renderer, the real
// event pump, and gestures arriving as SDL events; only the frame time is fixed.
class WindowHarness {
  protected:
    // The SDL side; false (with a failure) when it cannot start.
    bool Start() {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        std::string error;
        runtime = host::sdl::SdlRuntime::Start(false, error);
        if (!runtime) {
            ADD_FAILURE() << error;
            return false;
        }
        window = host::sdl::Window::Open(host::sdl::WindowOptions{}, error);
        if (!window) {
            ADD_FAILURE() << error;
            return false;
        }
        EXPECT_EQ(window->rendererName(), "software");
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        host::Input& input = host::Input::Get();
        input.Reset();
        window->OutputSize(input.screenWidth, input.screenHeight);
        const std::filesystem::path folder(MATCH3_SOURCE_CONTENT);
        renderer = std::make_unique<host::sdl::SceneRenderer>(
            window->renderer(), folder / "sprites", host::sdl::FindFonts(folder));
        return true;
    }
    // A fresh game on `saves`, as a start of the program would make it.
    void Build(host::KeyValueStore& saves, GameSceneOptions options = {1, false, {}}) {
        frames.reset();
        scene.reset();
        Zarvo::Level::ResetRegistry();
        scene = std::make_unique<host::Scene>(11);
        const host::FolderResources content(MATCH3_SOURCE_CONTENT);
        ASSERT_TRUE(BuildGameScene(*scene, content,
                                   GameServices{saves, audio, clock, platform, billing, ads},
                                   options)
                        .empty());
        frames = std::make_unique<WindowFrames>(*window, *scene, *renderer);
    }
    void Stop() {
        frames.reset();
        scene.reset();
        renderer.reset();
        Zarvo::Level::ResetRegistry();
        host::Input::Get().Reset();
        host::AppEvents::Get().Reset();
        window.reset();
        runtime.reset();
    }

    // The widget at this path below the interface root, once the interface has settled.
    template <class T>
    T* Widget(const std::string& path) {
        EXPECT_TRUE(FramesUntil([] { return Zarvo::CPanel::uiAnimation == 0; }, 120));
        frames->Frame(kFrame);  // laid out
        host::Node* node = scene->Find("UI")->Find(path);
        return node && node->activeInHierarchy() ? node->GetComponent<T>() : nullptr;
    }
    void Click(host::Vector2 at) {
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        frames->Frame(kFrame);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        frames->Frame(kFrame);
    }
    std::string Text(const std::string& path) {
        auto* label = Widget<host::UILabel>(path);
        return label ? label->text : "";
    }

    bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!frames->Frame(kFrame)) return false;
        }
        return done();
    }

    // Output pixels, origin bottom-left (as the game sees them).
    void PushMouse(Uint32 type, host::Vector2 at, Uint32 which = 0) {
        const auto y = static_cast<float>(host::Input::Get().screenHeight) - at.y;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->id();
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = static_cast<Sint32>(at.x);
            e.motion.y = static_cast<Sint32>(y);
        } else {
            e.button.windowID = window->id();
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(y);
        }
        SDL_PushEvent(&e);
    }
    // A touch screen reports fractions of the window, y down; and unless told otherwise SDL
    // also makes up mouse events from the first finger, which the game must not count a
    // second time.
    void PushFinger(Uint32 type, host::Vector2 at, SDL_FingerID finger = 7) {
        const host::Input& input = host::Input::Get();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = at.x / static_cast<float>(input.screenWidth);
        e.tfinger.y = 1.0f - at.y / static_cast<float>(input.screenHeight);
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
        e.tfinger.windowID = window->id();
        SDL_PushEvent(&e);
        if (finger != 7) return;
        const Uint32 mouse = type == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN
                             : type == SDL_FINGERUP ? SDL_MOUSEBUTTONUP
                                                    : SDL_MOUSEMOTION;
        PushMouse(mouse, at, SDL_TOUCH_MOUSEID);
    }
    // Press on `from`, move in `steps` frames to `to`, release; a frame after each event.
    void DragWith(bool finger, host::Vector2 from, host::Vector2 to, int steps = 4) {
        auto push = [&](Uint32 mouseType, Uint32 fingerType, host::Vector2 at) {
            if (finger) {
                PushFinger(fingerType, at);
            } else {
                PushMouse(mouseType, at);
            }
            frames->Frame(kFrame);
        };
        push(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, from);
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            push(SDL_MOUSEMOTION, SDL_FINGERMOTION, from + (to - from) * t);
        }
        push(SDL_MOUSEBUTTONUP, SDL_FINGERUP, to);
    }

    host::MemoryKeyValueStore store;
    host::SilentAudio audio;
    host::FakeClock clock;
    host::FixedPlatform platform;
    host::SandboxBilling billing{
        Zarvo::SandboxSettings::Load(host::FolderResources(MATCH3_SOURCE_CONTENT)).products};
    host::HouseAds houseAds;
    host::Ads* ads = nullptr;  ///< none: no advertising hooks
    std::unique_ptr<host::sdl::SdlRuntime> runtime;
    std::unique_ptr<host::sdl::Window> window;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::sdl::SceneRenderer> renderer;
    std::unique_ptr<WindowFrames> frames;
};

}  // namespace app
