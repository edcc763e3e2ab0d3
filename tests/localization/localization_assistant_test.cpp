/*
 * Creates LocalizationAssistant components over an in-memory store and content, then checks the
 * language chosen, the name saved under "Language" and the texts returned. A forced language comes
 * first, then the stored one, then the device's on a first start; a choice that is not shipped
 * gives way to English, or to the first shipped language if English is not shipped either. The
 * choice is made while the component is created, so a test fills the store and content beforehand
 * and does not step the scene.
 */
#include "localization/localization_assistant.hpp"

#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Zarvo {
namespace {

// Builds a file with a single phrase. Key and text go in unescaped, so they must not contain
// quotes, ampersands or angle brackets.
std::string File(const std::string& key, const std::string& text) {
    return "<phrases><phrase key=\"" + key + "\" text=\"" + text + "\"/></phrases>";
}

struct LocalizationAssistantTest : ::testing::Test {
    // Members are destroyed in reverse order, so the scene goes before the store that its
    // components write to.
    host::MemoryKeyValueStore store;
    host::MemoryResources content{{
        {"languages/English.xml", File("play", "Play")},
        {"languages/German.xml", File("play", "Spielen")},
        {"languages/Thai.xml", File("play", "เล่น")},
    }};
    host::Scene scene{1};

    // Thai has a file in the content but is left out of the default shipped list. What counts as
    // shipped is decided by the settings, not by which files exist.
    LocalizationAssistant* Create(Language device,
                                  std::vector<Language> shipped = {Language::English,
                                                                   Language::German},
                                  std::optional<Language> forced = std::nullopt) {
        LocalizationAssistant::Settings settings;
        settings.languages = std::move(shipped);
        settings.device_language = device;
        settings.forced_language = forced;
        return scene.CreateNode("Localization")
            ->AddComponent<LocalizationAssistant>(store, content, std::move(settings));
    }
};

TEST_F(LocalizationAssistantTest, AFirstStartTakesTheDeviceLanguageWhenShipped) {
    LocalizationAssistant* l = Create(Language::German);
    EXPECT_EQ(LocalizationAssistant::main, l);
    EXPECT_EQ(l->current_language, Language::German);
    // The device's language is saved as if the player had chosen it, so on a later start it counts
    // as the stored choice.
    EXPECT_EQ(store.GetString("Language"), "German");
    EXPECT_EQ((*l)["play"], "Spielen");
}

TEST_F(LocalizationAssistantTest, ADeviceLanguageNotShippedEndsInEnglish) {
    // The Thai file could be loaded, but the settings do not list Thai. English is then both shown
    // and stored.
    LocalizationAssistant* l = Create(Language::Thai);
    EXPECT_EQ(l->current_language, Language::English);
    EXPECT_EQ(store.GetString("Language"), "English");
    EXPECT_EQ((*l)["play"], "Play");
}

TEST_F(LocalizationAssistantTest, TheStoredChoiceWinsOverTheDevice) {
    store.SetString("Language", "German");
    EXPECT_EQ(Create(Language::English)->current_language, Language::German);
}

TEST_F(LocalizationAssistantTest, AStoredLanguageNotShippedFallsBackToEnglishThenTheFirstShipped) {
    store.SetString("Language", "Thai");
    // The device language is not tried again here: German is shipped and is the device's language,
    // yet an unshipped stored choice leads to English.
    EXPECT_EQ(Create(Language::German)->current_language, Language::English);

    host::Scene other(2);
    host::MemoryKeyValueStore otherStore;
    otherStore.SetString("Language", "Klingon");  // not a language at all
    LocalizationAssistant::Settings settings;
    // English is not in this list, so the fallback goes on to the first entry, German.
    settings.languages = {Language::German, Language::Thai};
    // Opened before AddComponent, because the unknown name is logged during creation.
    host::ScopedMemoryLog log;
    auto* l = other.CreateNode("L")->AddComponent<LocalizationAssistant>(otherStore, content,
                                                                         std::move(settings));
    EXPECT_EQ(l->current_language, Language::German);
    // The unusable name is overwritten with the language actually chosen.
    EXPECT_EQ(otherStore.GetString("Language"), "German");
    EXPECT_TRUE(log.Contains("Klingon"));
}

TEST_F(LocalizationAssistantTest, AMissingKeyAnswersItselfAndIsRemembered) {
    LocalizationAssistant* l = Create(Language::English);
    EXPECT_EQ((*l)["no_such_key"], "no_such_key");
    // The lookup itself enters the unknown key in phrases as well as in missingKeys, so reading a
    // text can change the table.
    EXPECT_EQ(l->phrases.count("no_such_key"), 1u);
    EXPECT_EQ(l->missingKeys().count("no_such_key"), 1u);
    // The second lookup finds that entry and must still answer with the key, not with an empty
    // text.
    EXPECT_EQ((*l)["no_such_key"], "no_such_key");
    l->Set("no_such_key", "now there");
    EXPECT_EQ((*l)["no_such_key"], "now there");
}

TEST_F(LocalizationAssistantTest, LearnLanguageSwitchesTheTableAndStoresTheChoice) {
    LocalizationAssistant* l = Create(Language::English);
    (*l)["stale"];
    // Replaces the whole table. "stale" got into the old one through the lookup above, so it must
    // be gone afterwards.
    l->LearnLanguage(Language::German);
    EXPECT_EQ(l->current_language, Language::German);
    EXPECT_EQ(store.GetString("Language"), "German");
    EXPECT_EQ((*l)["play"], "Spielen");
    EXPECT_EQ(l->phrases.count("stale"), 0u) << "missing keys go with the old table";
}

TEST_F(LocalizationAssistantTest, ABrokenOrMissingFileShowsEnglishAndKeepsTheStoredChoice) {
    // Three ways to fail: a phrase that is never closed, an empty file, and no file at all.
    for (const std::optional<std::string>& german :
         {std::optional<std::string>("<phrases><phrase key='play' text='Spielen'></phrases>"),
          std::optional<std::string>(""), std::optional<std::string>()}) {
        host::MemoryResources broken;
        broken.Set("languages/English.xml", File("play", "Play"));
        // An empty optional leaves the file out, whereas an empty string adds a file with no
        // content.
        if (german) broken.Set("languages/German.xml", *german);
        host::Scene s(3);
        host::MemoryKeyValueStore saved;
        saved.SetString("Language", "German");
        LocalizationAssistant::Settings settings;
        settings.languages = {Language::English, Language::German};
        host::ScopedMemoryLog log;
        auto* l = s.CreateNode("L")->AddComponent<LocalizationAssistant>(saved, broken,
                                                                         std::move(settings));
        EXPECT_EQ(l->current_language, Language::English);
        EXPECT_EQ((*l)["play"], "Play");
        // German is shipped and only its file fails, so the stored name stays. A stored language
        // that is not shipped is overwritten instead.
        EXPECT_EQ(saved.GetString("Language"), "German") << "fixed next time, the choice is back";
        EXPECT_TRUE(log.Contains("languages/German.xml")) << "the log names the file";
    }
}

TEST_F(LocalizationAssistantTest, AForcedLanguageIsShownButNotStored) {
    store.SetString("Language", "English");
    // The forced language beats both the stored and the device language, which are English here.
    // The store keeps English for a start without forcing.
    LocalizationAssistant* l =
        Create(Language::English, {Language::English, Language::German}, Language::German);
    EXPECT_EQ(l->current_language, Language::German);
    EXPECT_EQ((*l)["play"], "Spielen");
    EXPECT_EQ(store.GetString("Language"), "English");
}

TEST_F(LocalizationAssistantTest, FormatFillsPlaceholdersAndShowsTheKeyForABrokenPhrase) {
    LocalizationAssistant* l = Create(Language::English);
    l->Set("moves", "Moves: {moves}");
    l->Set("broken", "Moves: {moves");
    // Only "moves" gets a value below, so {steps} cannot be filled and the whole phrase gives way
    // to its key.
    l->Set("unknown", "Moves: {steps}");
    EXPECT_EQ(l->Format("moves", {{"moves", "25"}}), "Moves: 25");
    host::ScopedMemoryLog log;
    EXPECT_EQ(l->Format("broken", {{"moves", "25"}}), "broken");
    EXPECT_EQ(l->Format("unknown", {{"moves", "25"}}), "unknown");
    EXPECT_TRUE(log.Contains("\"unknown\""));
}

TEST_F(LocalizationAssistantTest, SwitchingLanguageNeedsNoContentAnyMore) {
    LocalizationAssistant* l = nullptr;
    {
        // This content is destroyed at the end of the block, before the switch. The component must
        // therefore have read the texts of both languages during creation. The store is the
        // fixture's, since LearnLanguage still writes to it.
        host::MemoryResources gone{{{"languages/English.xml", File("play", "Play")},
                                    {"languages/German.xml", File("play", "Spielen")}}};
        LocalizationAssistant::Settings settings;
        settings.languages = {Language::English, Language::German};
        l = scene.CreateNode("L2")->AddComponent<LocalizationAssistant>(store, gone,
                                                                        std::move(settings));
    }
    l->LearnLanguage(Language::German);
    EXPECT_EQ((*l)["play"], "Spielen");
}

TEST(LanguageTest, DeviceCodesMapToLanguages) {
    // Case does not matter, and the region may follow "-" or "_". It is ignored for German and
    // Portuguese, but for "zh" it picks the script: "zh-tw" is Traditional, "zh-CN" Simplified.
    const std::pair<const char*, Language> cases[] = {
        {"de", Language::German},
        {"de-AT", Language::German},
        {"pt_BR", Language::Portuguese},
        {"zh-tw", Language::ChineseTraditional},
        {"zh-CN", Language::ChineseSimplified},
        {"nb", Language::Norwegian},
        {"RU", Language::Russian},
        {"xx", Language::Unknown},
        {"", Language::Unknown},
    };
    for (const auto& [code, language] : cases)
        EXPECT_EQ(LanguageByCode(code), language) << code;
    EXPECT_EQ(LanguageByName("SerboCroatian"), Language::SerboCroatian);
    // An unmatched name gives nullopt, while an unmatched code gives Language::Unknown.
    EXPECT_EQ(LanguageByName("german"), std::nullopt) << "names are compared exactly";
    EXPECT_EQ(LanguageName(Language::ChineseTraditional), "ChineseTraditional");
}

}  // namespace
}  // namespace Zarvo
