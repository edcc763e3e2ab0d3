/*
 * Assembles a scene with a profile, store, pages, audio and debug panel over files in a temporary
 * folder, so that tests can buy, kill the game and see what reached the disk. The constructor
 * writes a first save and Start builds the rest on it; Run steps frames and Stop throws the
 * objects away. Profile gives the live profile and Saved reads the file afresh, so comparing them
 * shows what has been written. The folder, clock and audio recording last through a restart, while
 * saves, billing and scene are made anew.
 */
#pragma once

#include "board/level.hpp"
#include "grid/project_parameters.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/audio_assistant.hpp"
#include "services/debug_panel.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "support/temp_dir.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

#include <memory>
#include <string>

namespace Zarvo::test_support {

// The economy of a game on disk: saves and the sandbox store's journal in a folder, a profile
// with some seeds, the store selling "gems" (500 seeds) and "slow" (a pending payment), the
// "Store" and "LevelList" pages, and a sound for "Buy". Restart() stops the game the way a
// kill does (nothing more is written) and starts it again on the same files.
struct EconomyGame {
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit EconomyGame(std::int32_t seeds = 100) {
        {
            // This store lives only in the inner block, so it is gone before Start opens the same
            // file.
            host::FileKeyValueStore first(dir.path() / "save.kv");
            UserProfile profile;
            profile.Set("seed", seeds);
            profile.Set("life", 5);
            UserProfileUtils::WriteProfileOnDevice(profile, first, clock);
            first.SetInt("FirstPass", 1);
            // Destroying a store is not counted on to write anything, so the first save needs its
            // own Commit.
            first.Commit();
        }
        Start();
    }
    ~EconomyGame() { Stop(); }

    void Start() {
        saves = std::make_unique<host::FileKeyValueStore>(dir.path() / "save.kv");
        billing = std::make_unique<host::SandboxBilling>(
            std::vector<host::SandboxBilling::Product>{
                {"gems", "$0.99", host::SandboxBilling::Outcome::Success},
                {"slow", "$1.99", host::SandboxBilling::Outcome::Pending},
                {"other", "$2.99", host::SandboxBilling::Outcome::Success}},
            dir.path() / "journal.txt");
        // A "slow" purchase settles after one second, which is why tests run 1.5 s to see it
        // through.
        billing->pendingSeconds = 1.0;
        scene = std::make_unique<host::Scene>(7);
        scene->CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
        auto* sound = scene->CreateNode("Audio")->AddComponent<AudioAssistant>(audio, *saves);
        sound->sounds.push_back({"Buy", {audio.AddClip("Buy", host::PcmClip{44100, 1, {0.1f}})}});
        profiles = scene->CreateNode("Profile")->AddComponent<ProfileAssistant>(*saves, clock);
        profiles->firstStartMenuSkiping = false;
        host::Node* root = scene->CreateNode("UI");
        ui = root->AddComponent<UIAssistant>();
        for (const char* name : {"LevelList", "Store", "SpinWheel", "SpinWheelReward"}) {
            host::Node* panel = root->CreateChild(name);
            UIAssistant::Page page;
            page.name = name;
            page.panels.push_back(panel->AddComponent<CPanel>());
            page.default_page = std::string(name) == "LevelList";
            ui->pages.push_back(page);
        }
        scene->CreateNode("DebugPanel")->AddComponent<DebugPanel>();
        store = scene->CreateNode("Store")->AddComponent<ZarvoStoreAssistant>(*billing, *saves);
        store->items = {{"Seeds", "seed", "coin"}, {"Spoon", "spoon", "item_spoon"}};
        // The entry name comes first and the billing product second, so "seeds_500" is bought as
        // "gems". The billing also sells "other", which is left out here on purpose of being an
        // unlisted product.
        store->iaps = {{"seeds_500", "gems", "seed", 500}, {"seeds_slow", "slow", "seed", 50}};
        // These frames start the components and let the store take up purchases left from the last
        // run, so a Restart can return with them already granted.
        Run(3);
    }
    void Stop() {
        // The scene goes first because its components were handed saves and billing.
        scene.reset();
        saves.reset();
        billing.reset();
        // The buffer is static, so it would otherwise carry over into the next start.
        AudioAssistant::mixBuffer.clear();
    }
    void Restart() {
        Stop();
        Start();
    }
    void Run(int frames) { scene->Run(frames, kFrame); }
    // Two frames on top of the rounded-down count carry a timer past its end: 1.5 s gives 90 + 2 =
    // 92 frames.
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds * 60.0) + 2); }

    UserProfile& Profile() { return *profiles->local_profile; }
    /// The profile as the disk has it now.
    UserProfile Saved() const {
        // A second store on the same file sees what was committed, not values still waiting in
        // saves.
        host::FileKeyValueStore disk(dir.path() / "save.kv");
        return UserProfileUtils::ReadProfileFromDevice(disk, clock);
    }

    // Declared first and so destroyed last, after whatever has files open in it.
    test::TempDir dir;
    host::FakeClock clock;
    host::RecordingAudio audio;
    std::unique_ptr<host::FileKeyValueStore> saves;
    std::unique_ptr<host::SandboxBilling> billing;
    std::unique_ptr<host::Scene> scene;
    // These three belong to the current scene. Start sets them again, so a copy kept across
    // Restart is stale.
    ProfileAssistant* profiles = nullptr;
    UIAssistant* ui = nullptr;
    ZarvoStoreAssistant* store = nullptr;
};

}  // namespace Zarvo::test_support
