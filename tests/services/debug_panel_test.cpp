/*
 * Tests a debug panel whose messages, command buttons and categories live in static tables, filled
 * through static calls from anywhere in the game. Those calls work only while a panel exists in a
 * scene, and the tables empty when that scene ends. A message is stored under its name and
 * category joined by an underscore, so logging the same pair again replaces the text. Categories
 * are created by the first message or command that needs them and decide what is visible.
 */
#include "services/debug_panel.hpp"

#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

// Stands for a type the panel does not know: Log has to get its text by calling ToString.
struct Shown {
    std::string text;
    std::string ToString() const { return "shown " + text; }
};

TEST(DebugPanel, StaticOperationsDoNothingWithoutAPanel) {
    // The statics outlive each test, so this also shows that no panel was left behind by an
    // earlier one.
    ASSERT_EQ(DebugPanel::main, nullptr);
    int clicks = 0;
    DebugPanel::Log("life", "Items", 5);
    DebugPanel::Log("loose", "text");
    DebugPanel::Log("boom", "Error", "at frame 3", "bad");
    DebugPanel::AddDelegate("Clear Data", [&] { ++clicks; });
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_TRUE(DebugPanel::buttons.empty());
    EXPECT_TRUE(DebugPanel::categories.empty());
}

TEST(DebugPanel, LogCreatesOrUpdatesOneMessagePerNameAndCategory) {
    host::Scene scene;
    auto* panel = scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    ASSERT_EQ(DebugPanel::main, panel);

    DebugPanel::Log("life", "Items", 5);
    DebugPanel::Log("life", "Items", 4);
    DebugPanel::Log("life", "System", true);
    // With no category given, the message is filed under N/A.
    DebugPanel::Log("ratio", 0.25f);
    DebugPanel::Log("who", "System", Shown{"me"});
    // The third argument is the trace and the fourth the message; the stored text puts the message
    // first and the trace on the next line.
    DebugPanel::Log("boom", "Error", "at frame 3", std::string("bad"));

    // Six calls leave five messages, because the second life in Items overwrites 5 with 4. The
    // life in System has a key of its own and stays apart.
    ASSERT_EQ(DebugPanel::messages.size(), 5u);
    const DebugPanel::Message& life = DebugPanel::messages.at("life_Items");
    EXPECT_EQ(life.name, "life");
    EXPECT_EQ(life.category, "Items");
    EXPECT_EQ(life.text, "4");
    EXPECT_EQ(DebugPanel::messages.at("life_System").text, "True");
    EXPECT_EQ(DebugPanel::messages.at("ratio_N/A").text, "0.25");
    EXPECT_EQ(DebugPanel::messages.at("who_System").text, "shown me");
    EXPECT_EQ(DebugPanel::messages.at("boom_Error").text, "bad\nat frame 3");

    // Categories appear on first use, hidden as configured, and hide their messages.
    ASSERT_EQ(DebugPanel::categories.size(), 4u);
    EXPECT_FALSE(DebugPanel::categories.at("Items").state);
    EXPECT_FALSE(DebugPanel::IsVisible(life));
    DebugPanel::categories.at("Items").state = true;
    EXPECT_TRUE(DebugPanel::IsVisible(life));

    panel->Clear();
    EXPECT_TRUE(DebugPanel::messages.empty());
    EXPECT_EQ(DebugPanel::categories.size(), 4u) << "clearing keeps the categories";
}

TEST(DebugPanel, CommandsCollectListenersUnderOneButtonAndEndWithThePanel) {
    // The commands capture this list by reference, so it is declared outside the block and
    // outlives the scene that holds them.
    std::vector<std::string> journal;
    {
        host::Scene scene;
        auto* panel = scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
        // This must be set before the first command, since a category takes its visible state at
        // the moment it is created.
        panel->hideNewCategories = false;
        DebugPanel::AddDelegate("Clear Data", [&] { journal.push_back("clear"); });
        DebugPanel::AddDelegate("Unlock all levels", [&] { journal.push_back("unlock"); });
        DebugPanel::AddDelegate("Clear Data", [&] { journal.push_back("clear again"); });
        ASSERT_EQ(DebugPanel::buttons.size(), 2u);
        EXPECT_TRUE(DebugPanel::categories.at(std::string(DebugPanel::delegatesCategory)).state);
        // One click runs both listeners of the button, in the order they were added.
        DebugPanel::buttons.at("Clear Data").Click();
        EXPECT_EQ(journal, (std::vector<std::string>{"clear", "clear again"}));
    }
    EXPECT_EQ(DebugPanel::main, nullptr);
    EXPECT_TRUE(DebugPanel::buttons.empty()) << "the next scene starts without old commands";
    EXPECT_TRUE(DebugPanel::categories.empty());
}

TEST(DebugPanel, HostLogLinesGoToTheirKindsCategoryKeyedByTheirText) {
    host::Scene scene;
    auto* panel = scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    using Kind = DebugPanel::LogKind;
    // The two equal lines share a key and become one message, so five calls leave four. Exceptions
    // are filed with errors, and a plain log line is stored without its trace.
    panel->HandleLog("disk full", "Save()", Kind::Error);
    panel->HandleLog("disk full", "Save()", Kind::Error);
    panel->HandleLog("slow frame", "Step()", Kind::Warning);
    panel->HandleLog("thrown", "Load()", Kind::Exception);
    panel->HandleLog("hello", "Start()", Kind::Log);

    std::vector<std::string> seen;
    for (const auto& [key, message] : DebugPanel::messages) {
        seen.push_back(message.category + "=" + message.text);
    }
    // Sorting keeps the check free of the order in which the table yields its keys.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Error=disk full\nSave()", "Error=thrown\nLoad()",
                                              "Log=hello", "Warning=slow frame\nStep()"}));

    // From here plain log lines are dropped, so the count stays at four.
    panel->ignoreDefLog = true;
    panel->HandleLog("ignored", "", Kind::Log);
    EXPECT_EQ(DebugPanel::messages.size(), 4u);
}

TEST(DebugPanel, FrameRateIsPublishedAfterTheUpdateDelayOfRealTime) {
    host::Scene scene;
    scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    scene.time().timeScale = 0.0f;  // real time drives it even with game time frozen
    scene.Run(15, 1.0f / 40.0f);    // 0.375 s: not yet past the delay
    EXPECT_FALSE(DebugPanel::messages.contains("FPS_System"));
    // 25 frames of 0.025 s make 0.625 s, past the delay. The rate comes from real time as well, 1
    // / 0.025 = 40; game time is frozen and could give none.
    scene.Run(10, 1.0f / 40.0f);
    ASSERT_TRUE(DebugPanel::messages.contains("FPS_System"));
    EXPECT_EQ(DebugPanel::messages.at("FPS_System").text, "40");
}

}  // namespace
}  // namespace Zarvo
