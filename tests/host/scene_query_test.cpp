#include "host/component.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

struct Marker {
    virtual ~Marker() = default;
};
struct Plain : Component {};
struct Marked : Component, Marker {};
struct Special : Marked {};

// The scene keeps, per kind asked for, the list of its components, so that a query each frame
// does not cast every component; these follow that list through what changes it.
TEST(SceneQueries, KindListsFollowComponentsAddedAndDestroyed) {
    Scene scene;
    Node* a = scene.CreateNode("a");
    Marked* first = a->AddComponent<Marked>();
    a->AddComponent<Plain>();
    EXPECT_EQ(scene.FindAll<Marked>(), std::vector<Marked*>{first});  // builds the list

    Node* b = scene.CreateNode("b");
    Special* second = b->AddComponent<Special>();
    Marked* third = a->AddComponent<Marked>();
    EXPECT_EQ(scene.FindAll<Marked>(), (std::vector<Marked*>{first, second, third}));
    EXPECT_EQ(scene.FindAll<Special>(), std::vector<Special*>{second});
    // A kind reached by a cross cast, not a base of Component.
    EXPECT_EQ(scene.FindAll<Marker>().size(), 3u);
    EXPECT_EQ(scene.FindFirst<Marker>(), static_cast<Marker*>(first));

    first->Destroy();
    // Queued, not yet freed: already left out.
    EXPECT_EQ(scene.FindAll<Marked>(), (std::vector<Marked*>{second, third}));
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.FindAll<Marked>(), (std::vector<Marked*>{second, third}));
    EXPECT_EQ(scene.FindFirst<Marked>(), second);

    b->SetActive(false);
    EXPECT_EQ(scene.FindAll<Marked>(), std::vector<Marked*>{third});
    EXPECT_EQ(scene.FindAll<Marked>(true), (std::vector<Marked*>{second, third}));
    b->SetActive(true);

    b->Destroy();
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(scene.FindAll<Marked>(), std::vector<Marked*>{third});
    EXPECT_TRUE(scene.FindAll<Special>().empty());
    EXPECT_EQ(scene.FindFirst<Special>(), nullptr);
    EXPECT_EQ(scene.FindAll<Component>().size(), 2u);  // the Plain and the third Marked
}

// Many come and go, so the registry compacts itself; the lists must not hold a freed one.
TEST(SceneQueries, KindListsSurviveChurnAndCompaction) {
    Scene scene;
    Node* keep = scene.CreateNode("keep");
    Marked* kept = keep->AddComponent<Marked>();
    ASSERT_EQ(scene.FindAll<Marked>().size(), 1u);
    for (int round = 0; round < 5; ++round) {
        std::vector<Node*> nodes;
        for (int i = 0; i < 20; ++i) {
            nodes.push_back(scene.CreateNode("n"));
            nodes.back()->AddComponent<Marked>();
            nodes.back()->AddComponent<Plain>();
        }
        EXPECT_EQ(scene.FindAll<Marked>().size(), 21u);
        for (Node* n : nodes)
            n->Destroy();
        scene.Step(1.0f / 60.0f);
        EXPECT_EQ(scene.FindAll<Marked>(), std::vector<Marked*>{kept});
    }
}

// OnDestroy looking around while the scene is torn down still finds what is left.
struct Watcher : Component {
    std::vector<std::size_t>* seen = nullptr;
    void OnDestroy() override { seen->push_back(scene().FindAll<Marked>(true).size()); }
};

TEST(SceneQueries, QueriesDuringTeardownSeeOnlyWhatIsLeft) {
    std::vector<std::size_t> seen;
    {
        Scene scene;
        scene.CreateNode("a")->AddComponent<Marked>();
        scene.CreateNode("w")->AddComponent<Watcher>()->seen = &seen;
        scene.CreateNode("b")->AddComponent<Marked>();
        ASSERT_EQ(scene.FindAll<Marked>().size(), 2u);
    }
    // Every OnDestroy runs before anything is freed; the first Marked has been torn down.
    EXPECT_EQ(seen, std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace host
