/*
 * Checks a pool that builds a named template from a registered function and hands out a fresh copy
 * for each request. The fixture registers one template, Gem, and the tests ask for it by name, by
 * position or by component type. Failed requests return null and must leave nothing in the scene.
 */
#include "services/content_assistant.hpp"

#include "host/log.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

// Counts wake-ups, to show a copy wakes only once it is whole.
struct Probe : host::Component {
    bool sawSprite = false;
    void Awake() override { sawSprite = node().GetComponent<host::SpriteRenderer>() != nullptr; }
};

struct ContentAssistantTest : ::testing::Test {
    ContentAssistantTest() {
        pool = scene.CreateNode("Content")->AddComponent<ContentAssistant>();
        pool->Register("Gem", [](host::Scene& s) {
            host::Node* n = ContentAssistant::NewTemplateRoot(s, "Gem");
            // Probe goes on before the sprite on purpose. If a copy woke while its components were
            // still being added, Probe would find no sprite and sawSprite would stay false.
            n->AddComponent<Probe>();
            n->AddComponent<host::SpriteRenderer>()->sprite = "chip_red";
            return n;
        });
    }
    host::Scene scene{1};
    ContentAssistant* pool = nullptr;
};

TEST_F(ContentAssistantTest, EveryRequestMakesANewAwakeCopy) {
    EXPECT_EQ(ContentAssistant::main, pool);
    host::Node* a = pool->GetItem("Gem");
    host::Node* b = pool->GetItem("Gem");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(a->GetComponent<Probe>()->sawSprite);
    EXPECT_EQ(a->name, "Gem");
    // Copies differ but the template is one and the same node, so it is built once and then kept.
    EXPECT_EQ(pool->GetTemplate("Gem"), pool->GetTemplate("Gem"));
}

TEST_F(ContentAssistantTest, AnUnknownNameGivesNothingAndMakesNothing) {
    const std::size_t before = scene.roots().size();
    EXPECT_EQ(pool->GetItem("Gen"), nullptr);
    EXPECT_EQ(pool->GetItem("gem"), nullptr);  // names are exact
    EXPECT_EQ(pool->GetItem<Probe>("Nothing"), nullptr);
    EXPECT_EQ(pool->GetTemplate("Nothing"), nullptr);
    EXPECT_EQ(scene.roots().size(), before);
}

TEST_F(ContentAssistantTest, PositionedRequestsArePlacedAndRemembered) {
    host::Node* n = pool->GetItem("Gem", {1.0f, 2.0f, 0.0f}, 45.0f);
    EXPECT_EQ(n->position(), (host::Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_FLOAT_EQ(n->localRotation, 45.0f);
    // The pool remembers the node made by the latest request, here the placed one.
    EXPECT_EQ(pool->zObj.get(), n);
    EXPECT_NE(pool->GetItem<Probe>("Gem"), nullptr);
    // A template without the asked-for component leaves no copy behind.
    EXPECT_EQ(pool->GetItem<host::Camera>("Gem"), nullptr);
    // The copy rejected for having no Camera is gone after this step. The two probes left are the
    // placed copy and the one fetched by type; the template's own Probe is not counted.
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.FindAll<Probe>().size(), 2u);
}

TEST_F(ContentAssistantTest, ANameRegisteredTwiceKeepsTheFirst) {
    host::ScopedMemoryLog log;
    // The second function is refused, not swapped in, so the copy below is still named Gem and not
    // Other.
    EXPECT_FALSE(pool->Register("Gem", [](host::Scene& s) { return s.CreateNode("Other"); }));
    EXPECT_TRUE(log.Contains("\"Gem\" is registered twice"));
    EXPECT_EQ(pool->GetItem("Gem")->name, "Gem");
    EXPECT_NE(pool->stack.get(), nullptr);
    EXPECT_EQ(pool->stack->name, "Stack");
}

}  // namespace
}  // namespace Zarvo
