/*
 * Checks how one scene takes over from another and how a singleton component registers itself. The
 * fixture registers three scene builders by name, each adding one object; a test asks for a scene,
 * steps frames and then looks at the active scene's name and objects. A request alone changes
 * nothing, so the steps between request and check matter. The singleton tests use the same scenes
 * to show when the registration appears and when it goes.
 */
#include "data/Singleton.h"
#include "support/EngineTest.h"
#include "world/Loader.h"
#include "world/LoaderCallback.h"

using namespace Stonemere;
using Stonemere::Testing::EngineTest;

namespace {
struct Marker : Component {};

class SceneManagerTest : public EngineTest {
 protected:
  SceneManagerTest() {
    // Loads made through Loader pass through this scene and depend on LoaderCallback being in it
    // to go on to the target.
    engine.Scenes().Register("Loading", [](Scene& s) { s.CreateObject("LoaderCallback").AddComponent<LoaderCallback>(); });
    engine.Scenes().Register("World", [](Scene& s) { s.CreateObject("WorldThing"); });
    engine.Scenes().Register("Menu", [](Scene& s) { s.CreateObject("MenuThing"); });
  }
  std::string Active() { return engine.Scenes().ActiveScene().Name(); }
};
}  // namespace

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  GameObject& keeper = Create("Keeper");
  keeper.AddComponent<Marker>();
  GameObject::DontDestroyOnLoad(keeper);
  Create("Temporary");
  engine.Scenes().LoadScene("World");
  EXPECT_NE(scene().Find("Temporary"), nullptr);  // not before the frame ends
  Step(1);
  EXPECT_EQ(Active(), "World");
  EXPECT_EQ(scene().Find("Temporary"), nullptr);
  EXPECT_NE(scene().Find("WorldThing"), nullptr);
  // The kept object is looked up in the persistent scene, because the active scene is now the new
  // "World".
  EXPECT_NE(engine.Scenes().PersistentScene().Find("Keeper"), nullptr);
}

TEST_F(SceneManagerTest, BackgroundLoadSpansFramesAndReportsDone) {
  // The load needs two steps here: after the first the old scene "Empty" is still active, after
  // the second IsDone and the new scene appear together.
  auto op = engine.Scenes().LoadSceneAsync("Menu");
  Step(1);
  EXPECT_FALSE(op->IsDone);
  EXPECT_EQ(Active(), "Empty");
  Step(1);
  EXPECT_TRUE(op->IsDone);
  EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
  LogCapture log;
  engine.Scenes().LoadScene("Nowhere");
  Step(1);
  EXPECT_EQ(Active(), "Empty");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(SceneManagerTest, LoaderGoesThroughTheLoadingSceneToTheTarget) {
  Loader::Load(engine.Scenes(), Loader::Scene::World);
  Step(1);
  EXPECT_EQ(Active(), "Loading");
  // Six steps are simply enough for the callback to ask for the target and for that load to
  // finish; the exact number of frames is not fixed by this test.
  Step(6);
  EXPECT_EQ(Active(), "World");
}

TEST_F(SceneManagerTest, LoadingTwiceBeforeTheLoadingSceneRunsLoadsOnlyTheSecond) {
  Loader::Load(engine.Scenes(), Loader::Scene::World);
  // No frame runs between the two calls, so the loading scene sees only the later choice.
  Loader::Load(engine.Scenes(), Loader::Scene::Menu);
  Step(8);
  EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneManagerTest, OpeningTheLoadingSceneDirectlyOnlyShowsIt) {
  engine.Scenes().LoadScene("Loading");
  // Loader was given no target in this test, so even with ten frames to act the callback must not
  // leave the scene.
  Step(10);
  EXPECT_EQ(Active(), "Loading");
  EXPECT_EQ(scene().Find("Loading Game Object"), nullptr);
}

namespace {
struct Solo : Singleton<Solo> {
  int Awakes = 0;
  void Awake() override {
    // The base call registers the instance or, for a duplicate, arranges its destruction. It
    // returns in both cases, so the count below rises for duplicates too.
    Singleton<Solo>::Awake();
    ++Awakes;
  }
};
}  // namespace

TEST_F(SceneManagerTest, SingletonLookupNeverCreatesAndDuplicatesDestroyThemselves) {
  const std::size_t objects = scene().ObjectCount();
  EXPECT_EQ(Solo::Instance(), nullptr);
  EXPECT_EQ(scene().ObjectCount(), objects);  // the lookup made nothing

  Solo* made = &Create("Solo").AddComponent<Solo>();
  EXPECT_EQ(Solo::Instance(), made);

  GameObject& duplicate = Create("Duplicate");
  auto& second = duplicate.AddComponent<Solo>();
  // Read before the step, since the duplicate is gone afterwards and this reference must not be
  // used then.
  EXPECT_EQ(second.Awakes, 1);  // carries on with its own start-up regardless
  Step(1);
  EXPECT_EQ(scene().Find("Duplicate"), nullptr);
  EXPECT_EQ(Solo::Instance(), made);

  // Not kept across scene loads; the registration clears with the object.
  engine.Scenes().LoadScene("World");
  Step(1);
  EXPECT_FALSE(Solo::HasInstance());
  EXPECT_EQ(Solo::Instance(), nullptr);
}

TEST_F(SceneManagerTest, SingletonFindsAnExistingComponentInTheScene) {
  GameObject& placed = Create("Placed");
  // The component is attached while its object is inactive, so the lookup is checked for one that
  // became active only later.
  placed.SetActive(false);
  placed.AddComponent<Solo>();
  placed.SetActive(true);
  EXPECT_EQ(Solo::Instance(), placed.GetComponent<Solo>());
}
