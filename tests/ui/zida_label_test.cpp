/*
 * Checks that ZidaLabel turns a template into text by replacing bound placeholders with the
 * results of named words, which read the level, session, profile and phrase table. The fixture
 * sets all of these up first, because a label renders as soon as it is added. Later changes reach
 * it through ItemCounter::RefreshAll or, for a timed label, through frames. The selected level is
 * global and is released when the fixture ends.
 */
#include "ui/zida_label.hpp"

#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/item_counter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A scene with the phrase table, a loaded profile, a session and a selected level 7.
struct ZidaLabelTest : ::testing::Test {
    // The store, clock and phrase files come before the scene, so they are destroyed after the
    // components that were given them.
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    // The phrases carry {n} themselves, so a localized text still goes through placeholder
    // replacement after its lookup.
    host::MemoryResources content{{
        {"languages/English.xml",
         "<p><phrase key='level' text='Level {n}'/><phrase key='full' text='Full'/>"
         "<phrase key='targetmodename_Jelly' text='Jelly'/></p>"},
        {"languages/German.xml",
         "<p><phrase key='level' text='Stufe {n}'/><phrase key='full' text='Voll'/></p>"},
    }};
    host::Scene scene{1};
    ProfileAssistant* profiles = nullptr;
    LocalizationAssistant* phrases = nullptr;

    ZidaLabelTest() {
        scene.CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
        LocalizationAssistant::Settings settings;
        settings.languages = {Language::English, Language::German};
        phrases = scene.CreateNode("Localization")
                      ->AddComponent<LocalizationAssistant>(store, content, std::move(settings));
        scene.CreateNode("Session")->AddComponent<SessionAssistant>();
        profiles = scene.CreateNode("Profile")->AddComponent<ProfileAssistant>(store, clock);
        profiles->firstStartMenuSkiping = false;
        // These frames let the components start before the tests use local_profile and
        // SessionAssistant::main.
        scene.Run(2, kFrame);
        auto level = std::make_shared<LevelProfile>();
        // The level number is what CurrentLevel prints, and the target selects the phrase behind
        // TargetModeName.
        level->level = 7;
        level->target = FieldTarget::Jelly;
        LevelProfile::main = level;
    }
    ~ZidaLabelTest() override { LevelProfile::main.reset(); }

    // The UILabel is added first so that ZidaLabel finds it on the same node. Each call makes a
    // new node and points label at it, so checks read the latest one.
    ZidaLabel* Label(ZidaLabel::Setup setup) {
        host::Node* node = scene.CreateNode("Label");
        label = node->AddComponent<host::UILabel>();
        return node->AddComponent<ZidaLabel>(std::move(setup));
    }
    // With localized off, text is used as the template itself and no phrase key is looked up.
    static ZidaLabel::Setup Template(std::string text, std::vector<ZidaLabel::Mask> masks) {
        ZidaLabel::Setup s;
        s.localized = false;
        s.text = std::move(text);
        s.masks = std::move(masks);
        return s;
    }
    host::UILabel* label = nullptr;
};

TEST_F(ZidaLabelTest, PlaceholdersAreFilledFromTheirWordsOnlyWhereBound) {
    Label(Template("Level {n}", {{"n", "CurrentLevel"}}));
    EXPECT_EQ(label->text, "Level 7");
    // A placeholder without a binding is left in the text as written.
    Label(Template("Level {n}", {}));
    EXPECT_EQ(label->text, "Level {n}");
    // One binding fills every occurrence of its placeholder, and a binding to an unknown word
    // leaves the braces in place instead of blanking them.
    Label(Template("{a}/{a} {b}", {{"a", "CurrentLevel"}, {"b", "NoSuchWord"}}));
    EXPECT_EQ(label->text, "7/7 {b}");
}

TEST_F(ZidaLabelTest, ALocalizedTemplateFollowsTheLanguageAtTheNextRefresh) {
    ZidaLabel::Setup setup;
    setup.key = "level";
    setup.masks = {{"n", "CurrentLevel"}};
    Label(setup);
    EXPECT_EQ(label->text, "Level 7");
    phrases->LearnLanguage(Language::German);
    // RefreshAll reaches these labels as well as item counters; the new language shows only after
    // it.
    ItemCounter::RefreshAll();
    EXPECT_EQ(label->text, "Stufe 7");
}

TEST_F(ZidaLabelTest, NextLifeTimerShowsMinutesAndSecondsFullOrZero) {
    UserProfile& profile = *profiles->local_profile;
    // Builds a fresh label for each reading, so the result does not depend on a refresh.
    const auto render = [this] {
        Label(Template("{t}", {{"t", "NextLifeTimer"}}));
        return label->text;
    };
    profile.Set("life", 4);
    // 12 * 60 + 5 is 725 seconds, printed as 12 minutes and 5 seconds.
    profile.next_life_time = clock.LocalNow().AddSeconds(12 * 60 + 5);
    EXPECT_EQ(render(), "12:05");
    // A moment already past is held at zero instead of showing a negative time.
    profile.next_life_time = clock.LocalNow().AddSeconds(-3);
    EXPECT_EQ(render(), "00:00");
    // At 5 lives the timer gives way to the "full" phrase, although next_life_time still lies in
    // the past.
    profile.Set("life", 5);
    EXPECT_EQ(render(), "Full");
}

TEST_F(ZidaLabelTest, CountsAndColourCollections) {
    // Counts below zero print as 0, so -2 becomes the third 0 in "3,0,0,1,0,0".
    SessionAssistant::main->countOfEachTargetCount = {3, 0, -2, 1, 0, 0};
    SessionAssistant::main->score = 4250;
    Label(Template("{c} {s} {m}",
                   {{"c", "ColorCollections"}, {"s", "CurrentScore"}, {"m", "TargetModeName"}}));
    EXPECT_EQ(label->text, "3,0,0,1,0,0 4250 Jelly");
}

TEST_F(ZidaLabelTest, ATimedLabelRendersAtMostOncePerDelay) {
    ZidaLabel::Setup setup = Template("{s}", {{"s", "CurrentScore"}});
    // Makes the label render again by itself as frames pass, without RefreshAll.
    setup.update = true;
    Label(setup);
    SessionAssistant::main->score = 10;
    scene.Step(kFrame);
    // Taken as it is, because the first frame may or may not have rendered the 10. What matters is
    // that the next frame leaves it unchanged.
    const std::string first = label->text;
    SessionAssistant::main->score = 20;
    scene.Step(kFrame);
    EXPECT_EQ(label->text, first) << "within the delay";
    // Fifteen frames are a quarter of a second, long enough for the delay to pass and the 20 to
    // appear.
    scene.Run(15, kFrame);
    EXPECT_EQ(label->text, "20");
}

TEST_F(ZidaLabelTest, EveryWordOfTheTableIsThere) {
    // Fills the static table directly, since no label is created in this test.
    ZidaLabel::Initialize();
    for (const char* word : {"CurrentLevel",
                             "CurrentScore",
                             "FirstStarScore",
                             "SecondStarScore",
                             "ThirdStarScore",
                             "BestScore",
                             "BlockCount",
                             "BlockCountTotal",
                             "JellyCount",
                             "JellyCountTotal",
                             "JamCount",
                             "JamCountTotal",
                             "SugarCount",
                             "SugarCountTotal",
                             "CurrentMoves",
                             "CurrentTime",
                             "WaitingStatus",
                             "TargetModeName",
                             "BoosterSelectedName",
                             "BoosterSelectedPackDescription",
                             "LifesCount",
                             "SpinCost",
                             "LastReward",
                             "ColorCollections",
                             "NextLifeTimer"}) {
        // The lookup comes first because operator[] in the next line would insert a missing word.
        // The words are then called against the fixture's level, profile and session.
        ASSERT_TRUE(ZidaLabel::words.count(word)) << word;
        EXPECT_NO_THROW(ZidaLabel::words[word]()) << word;
    }
    // The exact size also catches a word that was added to the table but not to the list above.
    EXPECT_EQ(ZidaLabel::words.size(), 25u);
}

}  // namespace
}  // namespace Zarvo
