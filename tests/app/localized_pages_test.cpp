#include "app/command_line.hpp"
#include "app/game_scene.hpp"
#include "app/window_runner.hpp"
#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "host/ads.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/ui_label.hpp"
#include "localization/language_catalogue.hpp"
#include "localization/localization_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace app {
namespace {

using Zarvo::Language;
using Zarvo::LocalizationAssistant;

constexpr float kFrame = 1.0f / 60.0f;

std::string LanguageLabel(Language l) {
    return std::string(Zarvo::LanguageName(l));
}

// Whether the text holds a letter of the Latin, Greek or Cyrillic scripts; digits, signs and
// symbols such as "II", a cross or a tick read the same in every language.
bool HasLetters(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t code = c;
        int length = 1;
        if (c >= 0xF0) {
            code = c & 0x07u;
            length = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0Fu;
            length = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1Fu;
            length = 2;
        }
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k)
            code = (code << 6) |
                   (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        i += static_cast<std::size_t>(length);
        if ((code < 0x80 && std::isalpha(static_cast<int>(code))) ||
            (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
            (code >= 0x370 && code <= 0x52F))
            return true;
    }
    return false;
}

// A phrase as a pattern: its placeholders stand for any text.
std::regex PatternOf(const std::string& phrase) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    std::string pattern;
    std::size_t at = 0;
    while (at < phrase.size()) {
        const std::size_t open = phrase.find('{', at);
        const std::size_t close = open == std::string::npos ? open : phrase.find('}', open);
        const std::string literal =
            phrase.substr(at, close == std::string::npos ? std::string::npos : open - at);
        pattern += std::regex_replace(literal, special, R"(\$&)");
        if (close == std::string::npos) break;
        pattern += R"([\s\S]*)";
        at = close + 1;
    }
    return std::regex(pattern);
}

// Every page of the game in every shipped language: each text on screen that has words in
// it must be a phrase of that language's file (placeholders filled), or the name of a
// language in itself (the language menu's caption); and no text may have asked for a key
// the file lacks.
class LocalizedPagesTest : public ::testing::TestWithParam<Language> {
  protected:
    void TearDown() override {
        scene.reset();
        Zarvo::Level::ResetRegistry();
        Zarvo::LevelProfile::main.reset();
        host::Input::Get().Reset();
    }

    host::MemoryKeyValueStore store;
    host::SilentAudio audio;
    host::FakeClock clock;
    host::FixedPlatform platform;
    host::SandboxBilling billing{{}};
    // Our own advertisements too, so their texts are checked with the rest.
    host::HouseAds houseAds;
    host::Ads* ads = &houseAds;
    std::unique_ptr<host::Scene> scene;
};

TEST_P(LocalizedPagesTest, EveryVisibleTextIsAPhraseOfTheLanguage) {
    const Language language = GetParam();
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    store.SetInt("FirstPass", 1);  // a later run: the level list, no level started
    scene = std::make_unique<host::Scene>(3);
    ASSERT_TRUE(BuildGameScene(*scene, content,
                               GameServices{store, audio, clock, platform, billing, ads},
                               GameSceneOptions{0, false, language})
                    .empty());
    scene->Step(kFrame);
    ASSERT_EQ(LocalizationAssistant::main->current_language, language);

    std::vector<std::regex> patterns;
    for (const auto& [key, phrase] : LocalizationAssistant::Load(language, content))
        patterns.push_back(PatternOf(phrase));
    ASSERT_GT(patterns.size(), 50u);
    std::set<std::string> autonyms;
    for (Language shipped : Zarvo::LanguageCatalogue::Load(content).languages)
        autonyms.emplace(Zarvo::NativeName(shipped));

    // One level of each kind of target and of limit, so every variant of a text shows.
    std::map<std::pair<int, int>, std::shared_ptr<Zarvo::LevelProfile>> kinds;
    for (const auto& [number, level] : Zarvo::Level::all)
        kinds.emplace(
            std::pair{static_cast<int>(level->target), static_cast<int>(level->limitation)}, level);
    ASSERT_GE(kinds.size(), 4u);

    Zarvo::UIAssistant* ui = Zarvo::UIAssistant::main;
    std::set<std::string> checked;
    for (const auto& [kind, level] : kinds) {
        Zarvo::LevelProfile::main = level;
        for (const Zarvo::UIAssistant::Page& page : ui->pages) {
            for (int i = 0; i < 120 && Zarvo::CPanel::uiAnimation > 0; ++i)
                scene->Step(kFrame);
            ui->currentPage.clear();
            ui->ShowPage(page.name, true);
            ASSERT_EQ(ui->currentPage, page.name);
            scene->Run(2, kFrame);
            for (const host::UILabel* label : scene->FindAll<host::UILabel>()) {
                if (!label->isActiveAndEnabled() || !HasLetters(label->text)) continue;
                if (autonyms.count(label->text)) continue;
                checked.insert(label->text);
                // One phrase, or two joined by a space (a goal and its limit in a sentence).
                const auto isPhrase = [&patterns](const std::string& text) {
                    return std::any_of(patterns.begin(), patterns.end(), [&text](const auto& p) {
                        return std::regex_match(text, p);
                    });
                };
                bool found = isPhrase(label->text);
                for (std::size_t space = label->text.find(' ');
                     !found && space != std::string::npos;
                     space = label->text.find(' ', space + 1)) {
                    found = isPhrase(label->text.substr(0, space)) &&
                            isPhrase(label->text.substr(space + 1));
                }
                EXPECT_TRUE(found)
                    << "page " << page.name << ", label " << label->node().name << ": \""
                    << label->text << "\" is in no phrase of " << LanguageLabel(language);
            }
        }
    }
    EXPECT_GT(checked.size(), 30u) << "the pages were shown";
    EXPECT_EQ(LocalizationAssistant::main->missingKeys(), (std::set<std::string, std::less<>>{}));
}

// Both faces the game writes with have a glyph for every character of every phrase, of the
// languages' own names and of the symbols the pages use.
TEST_P(LocalizedPagesTest, TheFontShowsEveryCharacter) {
    const Language language = GetParam();
    std::string error;
    auto runtime = host::sdl::SdlRuntime::Start(true, error);
    ASSERT_TRUE(runtime) << error;
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    std::string text = std::string(Zarvo::NativeName(language)) + "\u2715\u2713\u25BE";
    for (const auto& [key, phrase] : LocalizationAssistant::Load(language, content))
        text += phrase;
    const host::sdl::FontFiles fonts = host::sdl::FindFonts(MATCH3_SOURCE_CONTENT);
    for (const auto& face : {fonts.regular, fonts.bold}) {
        ASSERT_FALSE(face.empty()) << "no DejaVu Sans on this machine";
        for (char32_t missing : host::sdl::MissingGlyphs(face, text))
            ADD_FAILURE() << face << " has no glyph for U+" << std::hex
                          << static_cast<std::uint32_t>(missing);
    }
}

TEST(LanguageOption, TakesACodeOrANameAndRefusesWhatIsNotShipped) {
    struct Case {
        std::vector<std::string> args;
        std::optional<Language> language;  // nullopt: refused
    };
    const std::vector<Case> cases = {
        {{"--lang", "de"}, Language::German},
        {{"--lang", "pt-BR"}, Language::Portuguese},
        {{"screenshot", "--out", "x.png", "--lang", "Russian"}, Language::Russian},
        {{"--lang", "xx"}, std::nullopt},
        {{"--lang"}, std::nullopt},
        {{"play", "--level", "1", "--lang", "de"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args);
        ASSERT_EQ(parsed.options.has_value(), c.language.has_value()) << c.args.back();
        if (c.language) {
            EXPECT_EQ(parsed.options->language, c.language);
        }
    }
    // Portuguese is a language, but not one the game ships: the game says so and stops.
    const ParseResult portuguese =
        ParseCommandLine({"screenshot", "--out", "x.png", "--lang", "pt"});
    ASSERT_TRUE(portuguese.options);
    host::Scene scene(1);
    host::SilentAudio audio;
    std::string error;
    const SceneServices services{audio, MATCH3_SOURCE_CONTENT, {}};
    EXPECT_FALSE(GameSceneFor(*portuguese.options)(scene, services, error));
    EXPECT_NE(error.find("Portuguese is not one of the shipped languages (en, de, fr, es, ru)"),
              std::string::npos)
        << error;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LocalizedPagesTest,
                         ::testing::Values(Language::English, Language::German, Language::French,
                                           Language::Spanish, Language::Russian),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             return LanguageLabel(param.param);
                         });

}  // namespace
}  // namespace app
