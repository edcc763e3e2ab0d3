/*
 * Pins down how nodes and components live inside a Scene: callback order, activation, deferred
 * destruction, lookup, transforms, scaled time and the random source. Most lifecycle tests attach
 * Recorders that write each callback into a shared journal, step the scene by hand, and compare
 * the whole journal, so an extra or misplaced callback fails as surely as a missing one.
 * Activation and enabling act at once, while Start, Update and the removal of destroyed objects
 * happen inside Step. Pointers to destroyed nodes or components must not be used after the Step
 * that removes them.
 */
#include "host/node.hpp"

#include "host/scene.hpp"
#include "host/time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host {
namespace {

// A fixed step keeps the tests independent of the real clock.
constexpr float kFrame = 1.0f / 60.0f;

// Appends "tag.Callback" to a journal it does not own. Scene teardown calls it too, so the journal
// must be declared before the scene.
struct Recorder : Component {
    Recorder(std::vector<std::string>* journal_, std::string tag_)
        : journal(journal_), tag(std::move(tag_)) {}
    std::vector<std::string>* journal;
    std::string tag;
    void Note(const char* what) { journal->push_back(tag + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

using Journal = std::vector<std::string>;

TEST(NodeLifecycle, CallbacksRunInOrderAcrossActivationAndDestruction) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* n = scene.CreateNode("n");
    n->AddComponent<Recorder>(&j, "a");
    // On an active node, Awake and OnEnable run inside AddComponent itself, while Start waits for
    // the next Step and comes just before the first Update.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));

    j.clear();
    n->SetActive(false);
    scene.Step(kFrame);
    n->SetActive(true);
    scene.Step(kFrame);
    // The step taken while inactive adds nothing, and Start is not repeated on reactivation
    // because it runs once in a component's life.
    EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnEnable", "a.Update"}));

    j.clear();
    n->Destroy();
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    scene.Step(kFrame);
    // Destroy only marks the node, so it still gets its Update in this frame before OnDisable and
    // OnDestroy close it.
    EXPECT_EQ(j, (Journal{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST(NodeLifecycle, InactiveNodeDefersAwakeUntilFirstActivation) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    Node* child = parent->CreateChild("child");
    auto* r = child->AddComponent<Recorder>(&j, "c");
    scene.Step(kFrame);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the node's own flag, while activeInHierarchy also needs every ancestor active.
    // Here the child is on but its parent is off.
    EXPECT_TRUE(child->activeSelf());

    // Disabled while still asleep, the component gets Awake when its node first becomes active,
    // but OnEnable waits until it is itself enabled.
    r->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake"}));
    r->SetEnabled(true);
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST(NodeLifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // Without this guard every frame would add another Recorder and the journal would keep
            // growing.
            if (spawned) return;
            spawned = true;
            node().AddComponent<Recorder>(journal, "late");
        }
    };
    auto* s = scene.CreateNode("s")->AddComponent<Spawner>();
    // Must be set before the first Step, since the Recorder added in Update writes through this
    // pointer as soon as it awakes.
    s->journal = &j;
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST(NodeLifecycle, UpdatesKeepCreationOrderAsQuietComponentsComeAndGo) {
    // Components without an Update of their own stop being visited; the ones with one must
    // still run in creation order, also after the list closes up and members are destroyed.
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* n = scene.CreateNode("n");
    std::vector<Recorder*> recorders;
    // Quiet components alternate with recorders, so dropping them from the update list leaves gaps
    // between the recorders that have to close. Index 0 to 5 stands for tags a to f.
    for (int i = 0; i < 6; ++i) {
        n->AddComponent<Component>();
        recorders.push_back(n->AddComponent<Recorder>(&j, std::string(1, char('a' + i))));
    }
    // The first step holds the Start calls. Clearing after it leaves pure Update order to compare.
    scene.Step(kFrame);
    j.clear();
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"a.Update", "b.Update", "c.Update", "d.Update", "e.Update", "f.Update"}));

    // Between frames: a late quiet component, a late recorder, and two leave.
    n->AddComponent<Component>();
    n->AddComponent<Recorder>(&j, "g");
    // These are b and e. Their pointers dangle after the next Step, so the rest of the test
    // touches only indices 0 and 5.
    recorders[1]->Destroy();
    recorders[4]->Destroy();
    scene.Step(kFrame);
    j.clear();
    recorders[5]->SetEnabled(false);
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"f.OnDisable", "a.Update", "c.Update", "d.Update", "g.Update"}));

    j.clear();
    // f comes back between d and g, its place by creation, and not at the end of the list.
    recorders[5]->SetEnabled(true);
    // a still updates in the first of the two steps and is removed at its end, so the second step
    // shows only c, d, f and g.
    recorders[0]->Destroy();
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(
        j, (Journal{"f.OnEnable", "a.Update", "c.Update", "d.Update", "f.Update", "g.Update",
                    "a.OnDisable", "a.OnDestroy", "c.Update", "d.Update", "f.Update", "g.Update"}));
}

TEST(NodeLifecycle, ASleepingComponentWokenEarlierInTheFrameUpdatesInThatFrame) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    struct Sleeper : Recorder {
        using Recorder::Recorder;
        // Makes the component's own SkipUpdates callable from the test and from Alarm.
        void Sleep(bool value) { SkipUpdates(value); }
    };
    struct Alarm : Component {
        Sleeper* sleeper = nullptr;
        int wakeOnFrame = -1;
        void Update() override {
            // The default of -1 converts to the largest 64-bit value, which no frame count here
            // reaches, so an alarm that was never set stays silent.
            if (Time::frameCount() == static_cast<std::uint64_t>(wakeOnFrame))
                sleeper->Sleep(false);
        }
    };
    Node* n = scene.CreateNode("n");
    // Components update in the order they were added, so early runs before the sleeper and late
    // after it. The two cases below depend on that order.
    auto* early = n->AddComponent<Alarm>();
    auto* sleeper = n->AddComponent<Sleeper>(&j, "s");
    auto* late = n->AddComponent<Alarm>();
    early->sleeper = late->sleeper = sleeper;
    sleeper->Sleep(true);
    // Runs frames 1 to 3, which is why the next step is frame 4.
    scene.Run(3);
    EXPECT_EQ(j, (Journal{"s.Awake", "s.OnEnable", "s.Start"})) << "asleep, yet started";

    j.clear();
    early->wakeOnFrame = 5;
    scene.Step(kFrame);  // frame 4
    EXPECT_TRUE(j.empty());
    scene.Step(kFrame);  // frame 5: woken before its turn
    EXPECT_EQ(j, (Journal{"s.Update"}));

    j.clear();
    sleeper->Sleep(true);
    // By the time late wakes it in frame 6 the sleeper's turn has passed, so its Update first
    // comes in frame 7.
    late->wakeOnFrame = 6;
    scene.Step(kFrame);  // frame 6: woken after its turn
    EXPECT_TRUE(j.empty());
    scene.Step(kFrame);
    EXPECT_EQ(j, (Journal{"s.Update"}));
}

TEST(NodeDestruction, DestroysWholeSubtreeAndEmptiesWeakHandles) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* root = scene.CreateNode("board");
    Node* cell = root->CreateChild("cell");
    Node* chip = cell->CreateChild("chip");
    auto* rec = chip->AddComponent<Recorder>(&j, "chip");
    // A Weak handle turns false when its object is really gone, not when Destroy is called. In
    // between, destroyed() is what tells.
    Weak<Node> weakCell(cell), weakChip(chip);
    Weak<Recorder> weakRec(rec);

    cell->Destroy();
    EXPECT_TRUE(weakChip) << "still alive until the end of the frame";
    EXPECT_TRUE(cell->destroyed());
    scene.Step(kFrame);
    EXPECT_FALSE(weakCell);
    EXPECT_FALSE(weakChip);
    EXPECT_FALSE(weakRec);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(j.back(), "chip.OnDestroy");
    // Destroying cell takes chip and its Recorder along, so no component is left in the scene's
    // count.
    EXPECT_EQ(scene.componentCount(), 0u);
}

TEST(NodeDestruction, OnDestroyMayDestroyOthersAndSeesTheTreeIntact) {
    Scene scene;
    struct Chain : Component {
        Weak<Node> next;
        bool sawSibling = false;
        void OnDestroy() override {
            sawSibling = node().parent() && node().parent()->childCount() == 2;
            // The handle is weak because the other node may already be gone when this runs.
            if (next) next->Destroy();
        }
    };
    Node* holder = scene.CreateNode("holder");
    Node* first = holder->CreateChild("first");
    holder->CreateChild("second");
    Node* other = scene.CreateNode("other");
    auto* chain = first->AddComponent<Chain>();
    // other is a separate root, so only the OnDestroy call can remove it. Destruction at the end
    // of a frame must therefore pick up requests made while it is running.
    chain->next = other;
    holder->Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(scene.roots().size(), 0u)
        << "the node destroyed from OnDestroy goes in the same frame";
}

TEST(NodeDestruction, ComponentDestroyRemovesOnlyThatComponent) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* n = scene.CreateNode("n");
    auto* a = n->AddComponent<Recorder>(&j, "a");
    n->AddComponent<Recorder>(&j, "b");
    a->Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(n->components().size(), 1u);
    EXPECT_EQ(n->GetComponent<Recorder>()->tag, "b");
}

TEST(NodeQueries, FindByNamePathAndKind) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* ui = scene.CreateNode("UI");
    Node* page = ui->CreateChild("Field");
    Node* label = page->CreateChild("Score");
    label->AddComponent<Recorder>(&j, "score");
    Node* hidden = ui->CreateChild("Hidden");
    hidden->AddComponent<Recorder>(&j, "hidden");
    hidden->SetActive(false);

    // A scene search by name reaches nested nodes, here two levels below the root. With a slash,
    // each part names a child of the part before it, so the order of the parts matters.
    EXPECT_EQ(scene.Find("Score"), label);
    EXPECT_EQ(ui->Find("Field/Score"), label);
    EXPECT_EQ(ui->Find("Score/Field"), nullptr);
    EXPECT_EQ(scene.Find("Hidden"), nullptr) << "inactive nodes are not found by name";
    EXPECT_EQ(scene.FindAll<Recorder>().size(), 1u);
    // Passing true includes components on inactive nodes, which are left out by default.
    EXPECT_EQ(scene.FindAll<Recorder>(true).size(), 2u);
    EXPECT_EQ(ui->GetComponentInChildren<Recorder>()->tag, "score");
    EXPECT_EQ(label->siblingIndex(), 0u);
    EXPECT_EQ(hidden->siblingIndex(), 1u);
}

TEST(NodeTransform, WorldValuesFollowTheParentChain) {
    Scene scene;
    Node* board = scene.CreateNode("board");
    board->localPosition = {10, 0, 0};
    board->localRotation = 90;
    board->localScale = {2, 2, 1};
    Node* cell = board->CreateChild("cell");
    cell->localPosition = {1, 0, 0};

    // Scale applies first, then rotation in degrees, then translation: (1, 0) doubles to (2, 0),
    // turns by 90 to (0, 2), and moves by the board's (10, 0) to (10, 2).
    const Vector3 p = cell->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cell->rotation(), 90.0f);
    EXPECT_EQ(cell->lossyScale(), (Vector3{2, 2, 1}));

    // The inverse path: (10, 4) minus (10, 0) is (0, 4), turned back by 90 it is (4, 0), and
    // halved it is (2, 0).
    cell->SetPosition({10, 4, 0});
    EXPECT_NEAR(cell->localPosition.x, 2.0f, 1e-5f);
    EXPECT_NEAR(cell->localPosition.y, 0.0f, 1e-5f);

    // Reparenting keeps the world position by default.
    cell->SetParent(nullptr);
    EXPECT_NEAR(cell->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(cell->position().y, 4.0f, 1e-5f);
    EXPECT_EQ(board->childCount(), 0u);
    EXPECT_EQ(scene.roots().size(), 2u);
}

TEST(NodeTransform, ReparentingUnderAnInactiveNodeDisablesComponents) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    Scene scene;
    Node* pool = scene.CreateNode("pool");
    pool->SetActive(false);
    Node* chip = scene.CreateNode("chip");
    chip->AddComponent<Recorder>(&j, "chip");
    // Drops the Awake and OnEnable written when the Recorder was added, leaving only what
    // reparenting causes.
    j.clear();
    chip->SetParent(pool);
    EXPECT_EQ(j, (Journal{"chip.OnDisable"}));
    pool->SetParent(chip);  // would make a cycle: refused
    EXPECT_EQ(pool->parent(), nullptr);
    EXPECT_EQ(chip->parent(), pool);
}

TEST(SceneTime, TimeScaleScalesGameTimeOnly) {
    Scene scene;
    scene.Step(0.5f);
    scene.time().timeScale = 0.5f;
    scene.Step(0.5f);
    // Game time gains 0.5 and then 0.5 * 0.5, giving 0.75, while realtime gains the full 0.5
    // twice. deltaTime is the scaled length of the last step.
    EXPECT_DOUBLE_EQ(scene.time().time, 0.75);
    EXPECT_DOUBLE_EQ(scene.time().realtime, 1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 2u);
}

TEST(RandomSourceTest, RangeBoundsAndSeedReproducibility) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        // The lower bound can be drawn and the upper one cannot, so this gives -3 to 3.
        const int x = a.Range(-3, 4);
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        differs |= x != c.Range(-3, 4);
        // All three generators draw here, so that a and b stay at the same point in their
        // sequences for the next comparison.
        const float f = a.Value();
        b.Value();
        c.Value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty or reversed range returns its lower bound. The last check covers a single-value
    // range at the very edge of int.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(RandomSourceTest, EveryValueOfASmallRangeAppearsEvenly) {
    Random r(99);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[r.Range(0, 6)];
    for (int c : counts) {
        // Each value is expected 10000 times with a standard deviation of about 91, so the 500
        // allowed is over five deviations. The fixed seed makes the result the same on every run.
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
}

}  // namespace
}  // namespace host
