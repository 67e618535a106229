/*
 * Checks the life of objects and components: wake, start, update, disable and destroy, then lookup
 * through the hierarchy and copying. Recorder components append "tag:call" lines to the fixture's
 * journal, and tests clear it between steps so that each comparison covers one action. Adding a
 * component or changing activation raises its calls at once, while Start and the updates need a
 * stepped frame.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Stonemere;
using Stonemere::Testing::EngineTest;

namespace {
// Writes every lifecycle call it receives into a shared journal.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>* journal, std::string tag = "r", int order = 0)
      : Journal(journal), Tag(std::move(tag)) {
    // Set in the constructor, so the order is known before the component wakes.
    SetExecutionOrder(order);
  }
  std::vector<std::string>* Journal;
  std::string Tag;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { Journal->push_back(Tag + ":" + what); }
};

// Keeps the lines whose part after the first colon equals `suffix`, in journal order. Without a
// colon, find gives npos and npos + 1 wraps to 0, so the whole line is compared.
std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& suffix) {
  std::vector<std::string> out;
  for (const auto& line : journal)
    if (line.substr(line.find(':') + 1) == suffix) out.push_back(line);
  return out;
}
}  // namespace

class GameObjectTest : public EngineTest {
 protected:
  std::vector<std::string> journal;
};

TEST_F(GameObjectTest, LifecycleRunsInOrderOnceEach) {
  GameObject& o = Create("O");
  o.AddComponent<Recorder>(&journal);
  // Both calls come from AddComponent itself, before a frame has run; Start waits for the next
  // Step.
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  journal.clear();
  Step(1, 0.02);  // the first frame has no elapsed time, so no fixed step
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate"}));
  journal.clear();
  Step(1, 0.02);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));

  // Added in the middle of a run: Start comes before its first fixed step.
  Create("Late").AddComponent<Recorder>(&journal, "late");
  journal.clear();
  Step(1, 0.02);
  EXPECT_EQ(Only(journal, "Start"), (std::vector<std::string>{"late:Start"}));
  EXPECT_EQ(Only(journal, "FixedUpdate"), (std::vector<std::string>{"r:FixedUpdate", "late:FixedUpdate"}));
}

TEST_F(GameObjectTest, ActivationChangesRaiseEnableAndDisableButAwakeOnlyOnce) {
  GameObject& parent = Create("P");
  GameObject& child = Create("C", &parent.GetTransform());
  child.SetActive(false);
  auto& r = child.AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty());  // created inactive: no Awake yet
  child.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  journal.clear();

  // An inactive parent switches the child off in the hierarchy but leaves the child's own flag
  // set, which is why reactivating the parent is enough to bring it back.
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  parent.SetActive(true);
  r.SetEnabled(false);
  r.SetEnabled(true);
  // Two pairs: the first from the parent's toggle, the second from the component's own. No second
  // Awake appears.
  EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));

  // A disabled component on an inactive object gets nothing when only its object changes.
  journal.clear();
  r.SetEnabled(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:OnDisable"}));
}

TEST_F(GameObjectTest, ExecutionOrderDecidesUpdateOrderAcrossObjects) {
  // Created in the order 0, -100, 10, so running by creation order would fail the comparisons
  // below.
  Create("Late").AddComponent<Recorder>(&journal, "default", 0);
  Create("Input").AddComponent<Recorder>(&journal, "input", -100);
  Create("Later").AddComponent<Recorder>(&journal, "after", 10);
  journal.clear();
  Step(1, 0.01);  // no fixed step in a 0.01 s frame
  EXPECT_EQ(Only(journal, "Update"), (std::vector<std::string>{"input:Update", "default:Update", "after:Update"}));
  EXPECT_EQ(Only(journal, "LateUpdate"),
            (std::vector<std::string>{"input:LateUpdate", "default:LateUpdate", "after:LateUpdate"}));
}

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject& parent = Create("P");
  GameObject& child = Create("C", &parent.GetTransform());
  child.AddComponent<Recorder>(&journal, "child");
  parent.AddComponent<Recorder>(&journal, "parent");

  class DestroyInUpdate : public Component {
   public:
    GameObject* Target = nullptr;
    bool SawTargetAfterDestroy = false;
    void Update() override {
      if (!Target) return;
      GameObject::Destroy(*Target);
      // From the Destroy call on, lookup by name no longer finds even the child of the destroyed
      // object, although the target can still be read until the frame ends.
      SawTargetAfterDestroy = GetScene().Find("C", true) == nullptr && Target->Name() == "P";
      // Cleared so that the next frame's Update returns early and does not touch an object that is
      // gone by then.
      Target = nullptr;
    }
  };
  auto& killer = Create("Killer").AddComponent<DestroyInUpdate>();
  killer.Target = &parent;
  journal.clear();
  Step(1, 0.01);
  EXPECT_TRUE(killer.SawTargetAfterDestroy);  // the object itself is still there during the frame
  EXPECT_EQ(scene().Find("P", true), nullptr);
  // One call from the parent and one from the child: destroying an object takes its children
  // along.
  EXPECT_EQ(Only(journal, "OnDestroy").size(), 2u);
  EXPECT_EQ(Only(journal, "OnDisable").size(), 2u);
  // Destroyed objects no longer update.
  journal.clear();
  Step(1, 0.01);
  EXPECT_TRUE(journal.empty());
}

TEST_F(GameObjectTest, FindComponentsOnChildrenParentsAndTheScene) {
  struct Marker : Component {
    int Value = 0;
  };
  GameObject& root = Create("Root");
  GameObject& mid = Create("Mid", &root.GetTransform());
  GameObject& leaf = Create("Leaf", &mid.GetTransform());
  leaf.AddComponent<Marker>().Value = 3;
  mid.AddComponent<Marker>().Value = 2;
  // Mid is reached before Leaf, so the nearer marker with value 2 is returned.
  EXPECT_EQ(root.GetComponentInChildren<Marker>()->Value, 2);
  // The search upwards begins at the object itself: Leaf's own 3 is found, not the 2 of Mid.
  EXPECT_EQ(leaf.GetComponentInParent<Marker>()->Value, 3);
  EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
  mid.SetActive(false);
  // Switching off Mid hides Leaf as well, since Leaf is then inactive in the hierarchy. Passing
  // true includes inactive objects, which finds both again.
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(true)->Value, 2);
  EXPECT_EQ(scene().FindObjectsOfType<Marker>().size(), 0u);
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(GameObjectTest, InstantiateCopiesTheHierarchyAndComponents) {
  struct Counter : Component {
    int Value = 0;
    int Awakes = 0;
    void Awake() override { ++Awakes; }
  };
  GameObject& original = Create("Card");
  original.GetTransform().SetLocalPosition({1, 2, 3});
  GameObject& label = Create("Label", &original.GetTransform());
  original.SetActive(false);  // templates usually sit inactive in the scene
  // The label's own flag is still on, but its inactive parent keeps the counter from waking.
  label.AddComponent<Counter>().Value = 7;

  GameObject& parent = Create("List");
  GameObject& copy = GameObject::Instantiate(original, &parent.GetTransform());
  // Wakes the copy's counter. Awakes goes from 0 to 1 in the copy only, as its components are
  // separate from the template's.
  copy.SetActive(true);
  Counter* copied = copy.GetComponentInChildren<Counter>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, label.GetComponent<Counter>());
  EXPECT_EQ(copied->Value, 7);
  EXPECT_EQ(copied->Awakes, 1);
  EXPECT_EQ(label.GetComponent<Counter>()->Awakes, 0);  // the template never woke
  EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
  // The local position is carried over unchanged under the new parent.
  EXPECT_EQ(copy.GetTransform().LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy.GetTransform().Find("Label")->GetGameObject().Name(), "Label");
}
