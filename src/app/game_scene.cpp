#include "app/game_scene.hpp"

#include "app/board_framing.hpp"
#include "app/pages_builder.hpp"
#include "board/animation_assistant.hpp"
#include "board/board_content.hpp"
#include "board/board_templates.hpp"
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "boosters/booster_templates.hpp"
#include "chips/chip_templates.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/ads.hpp"
#include "host/audio.hpp"
#include "host/billing.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/render.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/sdl/sdl_platform.hpp"
#include "host/ui_canvas.hpp"
#include "hud/field_background.hpp"
#include "input/control_assistant.hpp"
#include "localization/language_catalogue.hpp"
#include "localization/localization_assistant.hpp"
#include "map/level_button.hpp"
#include "map/level_map.hpp"
#include "map/map_chapters.hpp"
#include "match/match_tables.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/profile_settings.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/app_services_settings.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"
#include "services/debug_panel.hpp"
#include "services/service_assistant.hpp"
#include "services/sound_bank.hpp"
#include "services/sound_bank_loader.hpp"
#include "session/session_assistant.hpp"
#include "store/store_catalogue.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"
#include "wheel/spin_wheel_table.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

namespace {

using namespace Zarvo;

constexpr host::Color kBoardClear{0.09f, 0.12f, 0.22f, 1.0f};

// Opens one level at the start, past the menus: screenshots and plays without a window.
class LevelAutostart : public host::Component {
  public:
    explicit LevelAutostart(int levelNumber) : level(levelNumber) {}
    int level;

    void Start() override {
        const auto found = Level::all.find(level);
        if (found == Level::all.end() || !found->second || !FieldAssistant::main) return;
        LevelProfile::main = found->second;
        FieldAssistant::main->StartLevel();
    }
};

void AddSound(host::Scene& scene, const host::Resources& content, const GameServices& services,
              const GameSceneOptions& options) {
    auto* audio = scene.CreateNode("AudioAssistant")
                      ->AddComponent<AudioAssistant>(services.audio, services.store);
    if (options.sounds) SoundBank::LoadInto(*audio, content);
}

void AddProfile(host::Scene& scene, const host::Resources& content, const GameServices& services,
                const GameSceneOptions& options) {
    auto* profiles = scene.CreateNode("ProfileAssistant")
                         ->AddComponent<ProfileAssistant>(services.store, services.clock);
    const ProfileSettings settings = ProfileSettings::Load(content);
    profiles->firstStartInventory = settings.firstStartInventory;
    // A level asked for by number is the way in; a first run must not open level 1 over it.
    profiles->firstStartMenuSkiping = settings.firstStartMenuSkiping && options.level <= 0;
}

// The first language the device names that the game knows of; Unknown when none.
Language DeviceLanguage(const host::Platform& platform) {
    for (const std::string& code : platform.PreferredLanguages()) {
        if (const Language language = LanguageByCode(code); language != Language::Unknown)
            return language;
    }
    return Language::Unknown;
}

void AddLocalization(host::Scene& scene, const host::Resources& content,
                     const GameServices& services, const GameSceneOptions& options) {
    const LanguageCatalogue catalogue = LanguageCatalogue::Load(content);
    LocalizationAssistant::Settings settings;
    settings.languages = catalogue.languages;
    settings.default_language = catalogue.default_language;
    settings.use_system_language_by_default = catalogue.use_system_language_by_default;
    settings.device_language = DeviceLanguage(services.platform);
    settings.forced_language = options.language;
    scene.CreateNode("LocalizationAssistant")
        ->AddComponent<LocalizationAssistant>(services.store, content, std::move(settings));
}

void AddStore(host::Scene& scene, const host::Resources& content, const GameServices& services) {
    const StoreCatalogue catalogue = StoreCatalogue::Load(content);
    auto* store = scene.CreateNode("ZarvoStoreAssistant")
                      ->AddComponent<ZarvoStoreAssistant>(services.billing, services.store);
    for (const StoreCatalogue::Item& item : catalogue.items)
        store->items.push_back({item.name, item.id, item.icon});
    for (const StoreCatalogue::Iap& iap : catalogue.iaps)
        store->iaps.push_back({iap.id, iap.sku, iap.good, iap.count});
    store->offers = catalogue.offers;
}

void AddWheel(const host::Resources& content) {
    const SpinWheelTable table = SpinWheelTable::Load(content);
    if (!ProjectParameters::main) return;
    ProjectParameters::main->spinWheelRewards = table.rewards;
    ProjectParameters::main->spinCost = table.spinCost;
}

host::Camera* AddBoardCamera(host::Scene& scene) {
    host::Node* node = scene.CreateNode("GameCamera");
    node->localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = node->AddComponent<host::Camera>();
    camera->background = kBoardClear;
    // Parked like after every level, so the first board also slides into view once built.
    node->AddComponent<GameCamera>()->Park();
    node->AddComponent<BoardFraming>();
    // The level map lives in the same world, seen through its own camera only.
    camera->cullingMask &= ~host::SortingLayerBit(LevelMap::kLayer);
    host::Node* backdrop = node->CreateChild("Background");
    backdrop->localPosition = {0.0f, 0.0f, 10.0f};
    auto* sprite = backdrop->AddComponent<host::SpriteRenderer>();
    sprite->sprite = "background";
    sprite->sorting = {"Background", 0};
    backdrop->AddComponent<FieldBackground>();
    return camera;
}

// The map's chapters: their button template, and the board picture of each chapter for
// levels opened past the map (a first run, `--level N`).
std::vector<ContentFault> AddMap(const host::Resources& content, MapChapters& map) {
    std::set<std::string, std::less<>> sprites;
    for (const std::string& file : content.ListFiles("sprites", ".svg"))
        sprites.insert(std::filesystem::path(file).stem().string());
    MapChapterChecks checks;
    checks.hasSprite = [&sprites](std::string_view name) { return sprites.contains(name); };
    checks.levelCount = static_cast<int>(Level::all.size());
    std::vector<ContentFault> faults;
    map = MapChapters::Load(content, faults, checks);
    if (!faults.empty()) return faults;
    if (ContentAssistant::main) RegisterMapTemplates(*ContentAssistant::main, map);
    std::vector<std::string> boards;
    for (const MapChapter& chapter : map.chapters)
        boards.push_back(chapter.board);
    const std::vector<std::int32_t> firstLevels = map.FirstLevels();
    FieldBackground::chapterBackground = [firstLevels, boards](std::int32_t level) {
        if (boards.empty()) return std::string();
        return boards[static_cast<std::size_t>(LevelMap::LocationOfLevel(firstLevels, level))];
    };
    return faults;
}

void AddInterface(host::Scene& scene, host::Camera& camera, const MapChapters& map,
                  host::HouseAds* houseAds) {
    host::Node* root = scene.CreateNode("UI");
    auto* canvas = root->AddComponent<host::UICanvas>();
    auto* ui = root->AddComponent<UIAssistant>();
    PagesBuilder::Build(*root, *ui, map, houseAds);
    auto* framing = camera.node().GetComponent<BoardFraming>();
    framing->canvas = canvas;
    framing->backdrop = camera.node().FindChild("Background")->GetComponent<host::SpriteRenderer>();
}

// The window shows its first frame before the sounds are made, and keeps answering while
// they are: making them takes a fifth of a second the player would otherwise spend looking at
// a frozen screen. The loader synthesises them on a worker thread, the button click first and
// a music track only while a page wants it; nothing plays until its sound is there, and the
// music asked for meanwhile starts once it is.
class LateSounds : public host::Component {
  public:
    explicit LateSounds(std::filesystem::path content) : content_(std::move(content)) {}

    void Update() override {
        // The first update comes before the first frame is drawn; the second after it. A
        // page has shown its own loading bar before the first frame, and a frame after it
        // must not stall (no worker thread takes the rest): there the sounds are read before.
#if defined(__EMSCRIPTEN__)
        constexpr int kUpdate = 1;
#else
        constexpr int kUpdate = 2;
#endif
        if (++updates_ < kUpdate) return;
        if (AudioAssistant* audio = AudioAssistant::main) {
            audio->node().AddComponent<SoundBankLoader>(*audio, host::FolderResources(content_));
        }
        node().Destroy();
    }

  private:
    std::filesystem::path content_;
    int updates_ = 0;
};

// Saves and the clock for the window and the screenshot, alive as long as the builder.
struct Services {
    std::unique_ptr<host::KeyValueStore> store;
    host::SystemClock clock;
    std::unique_ptr<host::Platform> platform;
    std::unique_ptr<host::Billing> billing;
    std::unique_ptr<host::Ads> ads;
};

// The store the game sells through: the sandbox, which takes no money, on every platform we
// build so far. A platform's own store provider plugs in here.
std::unique_ptr<host::Billing> MakeBilling(const host::Resources& content,
                                           const std::filesystem::path& dataDir) {
    const SandboxSettings settings = SandboxSettings::Load(content);
    auto sandbox = std::make_unique<host::SandboxBilling>(
        settings.products,
        dataDir.empty() ? std::filesystem::path() : dataDir / kSandboxJournalName);
    sandbox->outcomeOverride = settings.outcome;
    sandbox->pendingSeconds = settings.pendingSeconds;
    return sandbox;
}

}  // namespace

std::vector<ContentFault> BuildGameScene(host::Scene& scene, const host::Resources& content) {
    scene.CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
    auto* pool = scene.CreateNode("ContentAssistant")->AddComponent<ContentAssistant>();
    // Each brings its kin: the board its blockers, the chips their power-ups.
    RegisterBoardTemplates(*pool);
    RegisterChipTemplates(*pool);
    RegisterBoosterTemplates(*pool);
    auto* session = scene.CreateNode("SessionAssistant")->AddComponent<SessionAssistant>();
    scene.CreateNode("FieldAssistant")->AddComponent<FieldAssistant>();
    scene.CreateNode("AnimationAssistant")->AddComponent<AnimationAssistant>();

    // The chip catalogue comes first: the match tables name its kinds.
    std::vector<ContentFault> faults = BoardContent::Load(content, scene);
    const std::vector<ContentFault> tables = MatchTables::Load(content, *session);
    faults.insert(faults.end(), tables.begin(), tables.end());
    return faults;
}

std::vector<ContentFault> BuildGameScene(host::Scene& scene, const host::Resources& content,
                                         const GameServices& services,
                                         const GameSceneOptions& options) {
    Level::ResetRegistry();
    std::vector<ContentFault> faults;
    const AppServicesSettings appSettings = AppServicesSettings::Load(content, faults);
    if (!faults.empty()) return faults;
    // The panel comes first: the singletons made below register their commands as they wake.
    if (options.debugPanel) scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    // The session and the pages find the advertising hooks as they are made.
    if (services.ads) {
        scene.CreateNode("Admob")->AddComponent<AdMobUIManager>(*services.ads, appSettings.noAd);
    }
    faults = BuildGameScene(scene, content);
    if (!faults.empty()) return faults;
    AddSound(scene, content, services, options);
    AddProfile(scene, content, services, options);
    // Its own chance of asking for a rating, so asking never changes a game's chips.
    auto* service = scene.CreateNode("ServiceAssistant")
                        ->AddComponent<ServiceAssistant>(
                            services.store, services.platform, appSettings,
                            static_cast<std::uint64_t>(services.clock.UtcNow().ticks));
    if (options.mapOffers) service->SetEnabled(true);
    AddLocalization(scene, content, services, options);
    AddStore(scene, content, services);
    AddWheel(content);
    MapChapters map;
    faults = AddMap(content, map);
    if (!faults.empty()) return faults;
    host::Camera* camera = AddBoardCamera(scene);
    // The canvas comes before the board input: it decides, earlier in each frame, whether
    // the pointer is over a widget.
    AddInterface(scene, *camera, map, dynamic_cast<host::HouseAds*>(services.ads));
    auto* control = scene.CreateNode("ControlAssistant")->AddComponent<ControlAssistant>();
    control->controlCamera = camera;
    if (options.level > 0)
        scene.CreateNode("LevelAutostart")->AddComponent<LevelAutostart>(options.level);
    return faults;
}

std::string DescribeFaults(const std::vector<ContentFault>& faults,
                           const std::filesystem::path& contentDir) {
    std::string text = "the content has faults; the game does not start:\n";
    for (ContentFault f : faults) {
        f.file = (contentDir / f.file).lexically_normal().generic_string();
        text += f.ToString() + "\n";
    }
    text += "('match3 check-content' lists them)";
    return text;
}

namespace {

// How GameSceneFor builds: for the window, for a picture, or for a recording played back.
struct SceneRecipe {
    bool window = false;
    bool devicePlatform = false;  ///< the device's own languages, links and quitting
    bool lateSounds = false;      ///< the sounds are made after the first frame
    int level = 0;
    std::optional<Language> language;
    bool debugPanel = false;
    bool houseAds = false;
    bool mapOffers = false;
    bool sounds = true;
    std::vector<std::string> platformLanguages{"en"};
    host::PlatformKind platformKind = host::PlatformKind::Other;
};

SceneBuilder BuildFrom(const SceneRecipe& recipe) {
    auto services = std::make_shared<Services>();
    return [services, recipe](host::Scene& scene, const SceneServices& given, std::string& error) {
        if (given.seed) {
            scene.random().Seed(*given.seed);
        } else if (recipe.window) {
            // A player's every game is a new one; screenshots keep their seed and so their
            // picture.
            const std::uint64_t seed =
                (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
            scene.random().Seed(seed);
            host::Log::Info("game seed " + std::to_string(seed));
        }
        if (given.dataDir.empty()) {
            services->store = std::make_unique<host::MemoryKeyValueStore>();
        } else {
            services->store = std::make_unique<host::FileKeyValueStore>(
                given.dataDir / kSaveFileName,
                host::FileKeyValueStoreOptions{.beforeRename = {}, .afterCommit = given.saved});
        }
        const host::FolderResources content(given.content);
        if (const std::optional<Language> language = recipe.language) {
            const std::vector<Language> shipped = LanguageCatalogue::Load(content).languages;
            if (std::find(shipped.begin(), shipped.end(), *language) == shipped.end()) {
                std::string names;
                for (Language l : shipped)
                    names += (names.empty() ? "" : ", ") + std::string(LanguageCode(l));
                error = "--lang: " + std::string(LanguageName(*language)) +
                        " is not one of the shipped languages (" + names + ")";
                return false;
            }
        }
        // The window asks the desktop which language its user reads; pictures and tools
        // always start from English unless told otherwise, and a recording from the
        // languages its device spoke.
        if (recipe.devicePlatform) {
            services->platform = std::make_unique<host::sdl::SdlPlatform>();
        } else {
            services->platform = std::make_unique<host::FixedPlatform>(recipe.platformLanguages,
                                                                       recipe.platformKind);
        }
        services->billing = MakeBilling(content, given.dataDir);
        if (recipe.houseAds) {
            services->ads = std::make_unique<host::HouseAds>();
        } else {
            services->ads = std::make_unique<host::NoAds>();
        }
        const host::Clock& clock = given.clock ? *given.clock : services->clock;
        const GameServices game{*services->store,    given.audio,        clock,
                                *services->platform, *services->billing, services->ads.get()};
        GameSceneOptions sceneOptions{recipe.level, recipe.sounds, recipe.language};
        sceneOptions.mapOffers = recipe.mapOffers;
        sceneOptions.debugPanel = recipe.debugPanel;
        const auto faults = BuildGameScene(scene, content, game, sceneOptions);
        if (!faults.empty()) {
            error = DescribeFaults(faults, given.content);
            return false;
        }
        if (recipe.lateSounds)
            scene.CreateNode("LateSounds")->AddComponent<LateSounds>(given.content);
        if (recipe.level > 0 && !Level::all.count(recipe.level)) {
            error = "there is no level " + std::to_string(recipe.level) + " (the content has " +
                    std::to_string(Level::all.size()) + ")";
            return false;
        }
        return true;
    };
}

}  // namespace

GameSetup WindowGameSetup(const Options& options) {
#ifdef NDEBUG
    constexpr bool kDebugBuild = false;
#else
    constexpr bool kDebugBuild = true;
#endif
    GameSetup setup;
    // A debug build's window always has the panel; pictures only when asked, so they show
    // what a player sees.
    setup.debugPanel = options.debugPanel || kDebugBuild;
    setup.ads = options.ads;
    setup.language = options.language;
    // The map's offers belong to the player's game.
    setup.mapOffers = true;
    return setup;
}

SceneBuilder GameSceneFor(const Options& options) {
    const bool window = options.command == Command::Window;
    if (window) {
        const GameSetup setup = WindowGameSetup(options);
        SceneRecipe recipe;
        recipe.window = recipe.devicePlatform = recipe.lateSounds = true;
        recipe.language = setup.language;
        recipe.debugPanel = setup.debugPanel;
        recipe.houseAds = setup.ads == "house";
        recipe.mapOffers = setup.mapOffers;
        recipe.sounds = false;
        return BuildFrom(recipe);
    }
    SceneRecipe recipe;
    recipe.level = options.level;
    recipe.language = options.language;
    recipe.debugPanel = options.debugPanel;
    recipe.houseAds = options.ads == "house";
    // A picture of the map stays quiet.
    recipe.mapOffers = false;
    return BuildFrom(recipe);
}

SceneBuilder GameSceneFor(const GameSetup& setup, SceneUse use) {
    SceneRecipe recipe;
    recipe.window = use != SceneUse::Playback;
    recipe.devicePlatform = use == SceneUse::Window;
    recipe.lateSounds = use != SceneUse::Playback;
    recipe.level = setup.sceneLevel;
    recipe.language = setup.language;
    recipe.debugPanel = setup.debugPanel;
    recipe.houseAds = setup.ads == "house";
    recipe.mapOffers = setup.mapOffers;
    recipe.sounds = false;
    recipe.platformLanguages = setup.platformLanguages;
    recipe.platformKind = setup.platformKind;
    return BuildFrom(recipe);
}

}  // namespace app
