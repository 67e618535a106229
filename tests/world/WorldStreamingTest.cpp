/*
 * Drives a real VoxelWorld, loaded with the game's content, through streaming, drawing,
 * decoration, origin shifts and saving, and checks the state it ends in. In most tests
 * UpdateStreaming asks for chunks, WaitUntilIdle lets the workers finish them, and a later
 * UpdateStreaming takes them into the world, so results do not depend on thread timing. Chunks are
 * 16 blocks on a side, so the usual centre {8, 20, 8} lies in chunk {0, 1, 0}. The save tests
 * attach a SqliteWorldStore to the world and detach it before the store is destroyed, then read
 * the database through a second store. The codec test at the end needs no world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/voxel/CharacterControllerBase.h"
#include "platform/voxel/ChunkCodec.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/SqliteWorldStore.h"
#include "platform/voxel/VoxelWorld.h"
#include "platform/voxel/WorldInputBase.h"
#include "platform/voxel/WorldUIBase.h"
#include "support/EngineTest.h"
#include "world/EarthTerrain.h"
#include "world/WorldContentLoader.h"

namespace Stonemere {
namespace {

// Counts Init calls, so a test can tell which of two input controllers the world chose and that it
// was started once.
class CountingInput : public WorldInputBase {
 public:
  void Init() override { ++Inits; }
  int Inits = 0;
};

// Records what the world asks of its UI. The progress is stored only while the panel is shown, so
// a call that hides the panel leaves the last shown value in place.
class CountingUI : public WorldUIBase {
 public:
  void InitUI() override { ++Inits; }
  void ToggleInitializationPanel(bool visible, const std::string&, float progress) override {
    if (visible) LastProgress = progress;
    PanelVisible = visible;
  }
  int Inits = 0;
  bool PanelVisible = false;
  float LastProgress = -1.0f;
};

// Returns an empty folder that the caller removes when done. The process id in the name keeps test
// processes running side by side apart, and the removal first clears what an earlier process with
// the same id may have left.
std::filesystem::path TempDir(const char* name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("stonemere-" + std::string(name) + "-" +
                                                                              std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class WorldTest : public Testing::EngineTest {
 protected:
  void SetUp() override {
    GameObject& object = Create("World");
    world = &object.AddComponent<VoxelWorld>();
    std::string error;
    ASSERT_TRUE(WorldContentLoader::Load(*world, terrain, ContentFolder::Path(), error)) << error;
    // Set after Load so that it overrides the view distance from the world file; the chunk
    // coordinates expected in the tests count on 2.
    world->SetViewDistance(2);
  }
  // Runs streaming steps, letting the workers finish between them, until done or out of steps.
  void StreamUntil(Vector3d center, const std::function<bool()>& done) {
    // The condition is tested before each step, so nothing runs if it already holds, and one that
    // is always false gives exactly 400 steps. Running out of steps is not a failure here: the
    // caller has to check the result itself.
    for (int i = 0; i < 400 && !done(); ++i) {
      world->UpdateStreaming(center);
      world->Generation().WaitUntilIdle();
    }
  }

  EarthTerrain terrain;
  VoxelWorld* world = nullptr;
};

TEST_F(WorldTest, StreamingFillsTheViewNearestFirstAndInitialisesOnce) {
  GameObject& pc = Create("PC Input");
  GameObject& mobile = Create("Mobile Input");
  auto& pcInput = pc.AddComponent<CountingInput>();
  auto& mobileInput = mobile.AddComponent<CountingInput>();
  auto& ui = Create("UI").AddComponent<CountingUI>();
  world->PcInputController = &pcInput;
  world->MobileInputController = &mobileInput;
  world->UI = &ui;
  int initializedEvents = 0;
  world->OnInitialized.Add([&] { ++initializedEvents; });

  const Vector3d center{8, 20, 8};
  // A single step can ask for the chunks but not yet finish the start area, so the world is not
  // initialised and the loading panel is up.
  world->UpdateStreaming(center);
  EXPECT_FALSE(world->initialized);
  EXPECT_TRUE(ui.PanelVisible);
  StreamUntil(center, [&] { return world->initialized; });
  ASSERT_TRUE(world->initialized);
  EXPECT_EQ(initializedEvents, 1);
  EXPECT_EQ(pcInput.Inits, 1);
  EXPECT_EQ(mobileInput.Inits, 0);
  EXPECT_FALSE(mobile.ActiveSelf());
  EXPECT_EQ(world->input(), &pcInput);
  EXPECT_EQ(ui.Inits, 1);
  EXPECT_FALSE(ui.PanelVisible);
  EXPECT_TRUE(world->ChunkExists({0, 1, 0}));
  // Runs all 400 steps, which fills the rest of the view and shows that later steps do not raise
  // the initialised event again.
  StreamUntil(center, [&] { return false; });
  EXPECT_EQ(initializedEvents, 1);
  EXPECT_TRUE(world->ChunkExists({2, 1, 0}));
  EXPECT_FALSE(world->ChunkExists({3, 1, 0}));  // outside the view distance

  // Generated on the workers, the same chunk as made at once on the main thread.
  GeneratedChunk direct = world->Generation().GenerateNow({1, 0, -1});
  // The chunk was taken in by streaming, while GenerateNow returned a separate copy that
  // neighbours have not decorated. The exemption below looks at the streamed voxel, so a
  // difference counts unless a plant, leaf or log stands there in the world.
  const Chunk* streamed = world->GetChunk({1, 0, -1});
  ASSERT_NE(streamed, nullptr);
  int differing = 0;
  for (int i = 0; i < Chunk::Volume; ++i) {
    const Voxel& a = streamed->At(i);
    const Voxel& b = direct.Result->At(i);
    // Trees and plants from neighbours may have been laid into the streamed one.
    if (!(a == b) && !world->BlockTypes()[a.Type].IsVegetation && world->BlockTypes()[a.Type].Name != "Leaves" &&
        world->BlockTypes()[a.Type].Name != "Log")
      ++differing;
  }
  EXPECT_EQ(differing, 0);

  // Moving away drops far chunks that hold no changes.
  world->VoxelPlace({1.5, 20.5, 1.5}, world->BlockTypes().Find("Bricks"), Color32{});
  // The centre moves to x 168, which is chunk 10. Chunks -2 and 0 are then both far outside the
  // view distance of 2, so the placed bricks alone explain why chunk 0 stays.
  StreamUntil({8 + 16 * 10, 20, 8}, [&] { return !world->ChunkExists({-2, 1, 0}); });
  EXPECT_FALSE(world->ChunkExists({-2, 1, 0}));
  EXPECT_TRUE(world->ChunkExists({0, 1, 0}));  // changed and not saved: kept
}

TEST_F(WorldTest, TheDisplaySettingsViewDistanceWidensStreamingAndDrawingAtOnce) {
  auto& renderer = Create("Chunks").AddComponent<ChunkRenderer>();
  renderer.SetWorld(world);
  renderer.SetAppearance(std::make_shared<BlockVisualTable>(), std::make_shared<BlockTextureAtlas>());
  renderer.Focus = {8, 20, 8};
  const Vector3d center{8, 20, 8};
  StreamUntil(center, [&] { return world->StreamingComplete(); });
  ASSERT_FALSE(world->ChunkExists({3, 1, 0}));

  RenderSettings settings;
  settings.ViewDistance = 3;
  settings.Apply(&engine, nullptr);
  EXPECT_EQ(world->ViewDistance(), 3);
  // The centre stays where it was: the wider view streams without waiting for a move (and a
  // chunk is drawn once the neighbours streaming in with it are there).
  StreamUntil(center, [&] { return world->StreamingComplete(); });
  EXPECT_TRUE(world->ChunkExists({3, 1, 0}));
  // One Refresh runs before the loop because the loop asks Idle first, and a renderer that was
  // idle before the new chunks came would otherwise never look at them.
  renderer.Refresh();
  for (int i = 0; i < 100 && !renderer.Idle(); ++i) renderer.Refresh();
  EXPECT_TRUE(renderer.IsRendered({3, 1, 0}));
}

TEST_F(WorldTest, AStreamingStepTakesEveryFinishedChunkItHasTimeFor) {
  WorldDefinition definition = world->Definition();
  // A million milliseconds, so the time budget cannot end a step early and any other limit on
  // chunks taken per step would show as an incomplete view.
  definition.FrameBudgetMs = 1.0e6f;  // however slowly the machine runs the tests
  world->Configure(definition);
  world->SetViewDistance(3);  // some two hundred chunks
  const Vector3d center{8, 20, 8};
  world->UpdateStreaming(center);  // asks for all of them
  world->Generation().WaitUntilIdle();
  world->UpdateStreaming(center);  // takes all of them
  EXPECT_TRUE(world->StreamingComplete());
}

TEST_F(WorldTest, TheStartAreasColumnsAreAskedForFirstSoTheWorldStartsWithTheFirstOfThem) {
  // Five columns around the centre, each of every row from deep rock to high sky: by distance
  // alone their top and bottom rows would come after most of the view.
  const TerrainGeneratorBase& terrain = *world->TerrainGenerator();
  const int centreRow = 1, view = 4;
  // Counts the chunk rows that are both within the view and within the terrain's height range.
  // With heights from -40 to 100, the top is min(5, 6) = 5 and the bottom max(-3, -3) = -3, which
  // makes 9 rows and 45 jobs for five columns. The division has to round down: cutting -2.5 to -2
  // would lose the lowest row and leave too few jobs for the start area.
  const int rows = std::min(centreRow + view, int(std::floor(terrain.maxHeight / 16.0f))) -
                   std::max(centreRow - view, int(std::floor(terrain.minHeight / 16.0f))) + 1;
  WorldDefinition definition = world->Definition();
  definition.FrameBudgetMs = 1.0e6f;
  definition.InitialRadius = 1;
  definition.MaxJobsInFlight = 5 * rows;  // one streaming step asks for the start area alone
  world->Configure(definition);
  world->SetViewDistance(view);
  const Vector3d center{8, 16 * centreRow + 4, 8};
  world->UpdateStreaming(center);
  world->Generation().WaitUntilIdle();
  // Takes in what the first step asked for. Had any chunk outside the five columns used one of the
  // job slots, a start chunk would still be missing and the world would not be initialised.
  world->UpdateStreaming(center);
  EXPECT_TRUE(world->initialized);
  EXPECT_FALSE(world->StreamingComplete());
}

TEST_F(WorldTest, AChunkIsMeshedOnceItsNeighboursHaveArrivedNotAgainAsEachArrives) {
  auto& renderer = Create("Chunks").AddComponent<ChunkRenderer>();
  renderer.SetWorld(world);
  renderer.SetAppearance(std::make_shared<BlockVisualTable>(), std::make_shared<BlockTextureAtlas>());
  renderer.FrameBudgetMs = 1.0e6f;
  renderer.Focus = {8, 20, 8};
  WorldDefinition definition = world->Definition();
  definition.MaxJobsInFlight = 6;  // the chunks arrive a few at a time, nearest first
  world->Configure(definition);
  world->SetViewDistance(2);
  int started = 0;
  // Each frame streams, waits and then refreshes, so the renderer repeatedly sees a view with
  // gaps. The loop ends only when both sides are finished, since the renderer can be idle while
  // chunks are still to come.
  for (int frame = 0; frame < 400 && !(world->StreamingComplete() && renderer.Idle()); ++frame) {
    world->UpdateStreaming({8, 20, 8});
    world->Generation().WaitUntilIdle();
    renderer.Refresh();
    started += renderer.Stats().MeshesStarted;
  }
  ASSERT_TRUE(world->StreamingComplete() && renderer.Idle());
  const int chunks = renderer.RenderedChunkCount();
  // With 80 chunks the limit is 100 meshes, while meshing again for each arriving neighbour would
  // go far beyond it. The minimum of 50 drawn chunks keeps the comparison from passing on an
  // almost empty view.
  ASSERT_GT(chunks, 50);
  // Trees and plants laid into a neighbour mesh it again; nothing else does.
  EXPECT_LE(started, chunks + chunks / 4) << chunks << " chunks";
}

// No renderer exists in this test, so MarkChunkRendered plays its part and each chunk is reported
// drawn by hand. The panel must outlast initialisation and go only when both the character's chunk
// and the ground chunk below it are drawn.
TEST_F(WorldTest, TheLoadingPanelStaysUntilTheCharactersChunkIsDrawn) {
  auto& ui = Create("UI").AddComponent<CountingUI>();
  world->UI = &ui;
  GameObject& character = Create("Character");
  character.GetTransform().SetPosition({8.0f, 40.0f, 8.0f});  // in the air over the ground
  world->RegisterCharacterController(&character.AddComponent<CharacterControllerBase>());
  const Vector3d center{8, 40, 8};
  StreamUntil(center, [&] { return world->initialized; });
  ASSERT_TRUE(world->initialized);
  EXPECT_EQ(ui.Inits, 1);
  StreamUntil(center, [&] { return false; });  // every chunk there, none drawn yet
  EXPECT_TRUE(ui.PanelVisible);
  world->MarkChunkRendered(VoxelWorld::ChunkCoordOf(center) + Vector3Int{1, 0, 0});
  world->UpdateStreaming(center);
  EXPECT_TRUE(ui.PanelVisible) << "a neighbour drawn is not the character's chunk";
  world->MarkChunkRendered(VoxelWorld::ChunkCoordOf(center));
  // Half a block below the surface is inside the top ground block. The character at y 40 is in row
  // 2, and a surface at 20 gives 19.5, in row 1. If both were in one row, a single mark would
  // cover them and the next check would mean nothing, hence the assertion.
  const Vector3d ground{center.x, world->GetTerrainHeight(center, false) - 0.5, center.z};
  ASSERT_FALSE(VoxelWorld::ChunkCoordOf(ground) == VoxelWorld::ChunkCoordOf(center));
  world->UpdateStreaming(center);
  EXPECT_TRUE(ui.PanelVisible) << "the ground under the character is not drawn yet";
  world->MarkChunkRendered(VoxelWorld::ChunkCoordOf(ground));
  world->UpdateStreaming(center);
  EXPECT_FALSE(ui.PanelVisible);
}

// Chunk row 6 spans y 96 to 111, above the land, so every voxel is the same empty one. Row 0 holds
// a mixture of blocks and serves as the counterexample.
TEST_F(WorldTest, GeneratedSkyNeedsNoVoxelStorageOfItsOwn) {
  const GeneratedChunk sky = world->Generation().GenerateNow({0, 6, 0});
  EXPECT_TRUE(sky.Result->IsUniform());
  EXPECT_TRUE(sky.Result->At(0).IsEmpty());
  const GeneratedChunk ground = world->Generation().GenerateNow({0, 0, 0});
  EXPECT_FALSE(ground.Result->IsUniform());
}

TEST_F(WorldTest, TreesAcrossChunkBordersArriveWithTheNeighbour) {
  // High in the air: both chunks are empty sky.
  world->GetOrCreateChunk({0, 4, 0});
  const int log = world->BlockTypes().Find("Log");
  // Column 15 is the last of chunk {0, 4, 0}, so the crown reaches over into x 16 and beyond. The
  // trunk starts at y 67, one above the cell given. Asking for the tree must not create the
  // eastern chunk: its leaves wait and are laid in when GetOrCreateChunk makes it.
  world->RequestTree({15.5, 66.5, 5.5}, 0);
  EXPECT_EQ(world->GetVoxel(Vector3Int{15, 67, 5}).Type, log);
  EXPECT_FALSE(world->ChunkExists({1, 4, 0}));
  Chunk& east = world->GetOrCreateChunk({1, 4, 0});
  int leaves = 0;
  for (const Voxel& v : east.Voxels()) leaves += world->BlockTypes()[v.Type].Name == "Leaves";
  EXPECT_GT(leaves, 0);
}

TEST_F(WorldTest, WaitingTreeCellsAreForgottenOnceNothingAroundTheirChunkIsLoaded) {
  world->GetOrCreateChunk({0, 4, 0});
  world->RequestTree({15.5, 66.5, 5.5}, 0);  // leaves wait for the chunk east of it
  const std::size_t waiting = world->PendingDecorationCount();
  ASSERT_GT(waiting, 0u);
  // Streaming nearby keeps them; once the player is far away, the chunk that asked is gone too.
  StreamUntil({8, 20, 8}, [&] { return world->StreamingComplete(); });
  // Row 4 is three rows above the centre's row 1, outside the view distance of 2. The eastern
  // chunk is therefore not streamed in, where it would use up the waiting leaves, and the count
  // can be compared exactly.
  StreamUntil({24, 20, 8}, [&] { return world->StreamingComplete(); });  // far chunks are dropped here
  EXPECT_TRUE(world->ChunkExists({0, 4, 0}));
  EXPECT_EQ(world->PendingDecorationCount(), waiting);
  const Vector3d away{8 + 16 * 20, 20, 8};
  StreamUntil(away, [&] { return !world->ChunkExists({0, 4, 0}); });
  ASSERT_FALSE(world->ChunkExists({0, 4, 0}));
  EXPECT_EQ(world->PendingDecorationCount(), 0u);
}

TEST_F(WorldTest, OriginShiftMovesObjectsKeepsWorldPositionsAndCanBeRefused) {
  GameObject& thing = Create("Thing");
  thing.GetTransform().SetPosition({1100.0f, 30.0f, -20.0f});
  const Vector3d before = FloatingOrigin::SceneToWorld(thing.GetTransform().Position());
  std::vector<std::string> order;
  bool refuse = true;
  // The handler answers through the allow reference and reads refuse by reference, so changing the
  // local variable below changes its answer in the next step.
  const auto pre = world->OnOriginPreShift.Add([&](Vector3d, bool& allow) {
    order.push_back("pre");
    if (refuse) allow = false;
  });
  world->OnOriginPostShift.Add([&](Vector3d) { order.push_back("post"); });
  world->RegisterCharacterController(thing.GetComponent<VoxelWorld>() ? nullptr : &thing.AddComponent<CountingInput>());

  // The refused shift must leave the position exactly as it was and raise no post event. The world
  // asks again in the next step, which is why a second Step is enough once refuse is false.
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"pre"}));
  EXPECT_EQ(thing.GetTransform().Position().x, 1100.0f);
  refuse = false;
  order.clear();
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"pre", "post"}));
  // 1100 is 68.75 chunks, and the shift is 69 whole chunks, 69 * 16 = 1104, which keeps the chunk
  // grid aligned. The scene x becomes -4, and taking away the pivot of -1104 gives the world x of
  // 1100 again.
  EXPECT_NEAR(thing.GetTransform().Position().x, 1100.0f - 1104.0f, 1e-3);
  EXPECT_EQ(FloatingOrigin::Pivot().x, -1104.0);
  const Vector3d after = FloatingOrigin::SceneToWorld(thing.GetTransform().Position());
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.z, before.z, 1e-3);
  const Vector3 back = FloatingOrigin::WorldToScene(after);
  EXPECT_NEAR(back.x, thing.GetTransform().Position().x, 1e-3);
  world->OnOriginPreShift.Remove(pre);
}

TEST_F(WorldTest, FogFollowsDistanceAndFallOff) {
  world->fogFallOff = 0.25f;
  world->SetFogDistance(800.0f);
  // The fog starts at 0.25 * 800 = 200. The vector holds that start squared, 40000, and the
  // difference of the squares, 640000 - 40000 = 600000.
  EXPECT_EQ(world->fog, (FogVector{200.0f * 200.0f, 800.0f * 800.0f - 200.0f * 200.0f, 0.0f, 0.0f}));
  EXPECT_EQ(world->AutomaticFogDistance(), 2.0f * 16.0f);
}

TEST_F(WorldTest, HighlightsHoldWhatTheRendererDraws) {
  world->VoxelPlace({3.5, 40.5, 3.5}, world->BlockTypes().Find("Stone"), Color32{});
  VoxelHit hit;
  // The block fills y 40 to 41, so the ray meets its top after 4.5 of the 10 blocks it may travel.
  ASSERT_TRUE(world->RayCast({3.5, 45.5, 3.5}, {0, -1, 0}, hit, 10));
  world->HighlightVoxel(hit, Color::Red(), 0.05f);
  EXPECT_TRUE(world->CurrentVoxelHighlight().Visible);
  EXPECT_EQ(world->CurrentVoxelHighlight().Cell, (Vector3Int{3, 40, 3}));
  world->HideVoxelHighlight();
  EXPECT_FALSE(world->CurrentVoxelHighlight().Visible);

  ModelTemplate model;
  model.sizeX = model.sizeY = model.sizeZ = 1;
  model.Cells.push_back({0, world->BlockTypes().Find("Stone"), "Stone", {}});
  GameObject* shown = world->ModelHighlight(model, {10, 5, 20}, 90.0f);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(world->ModelHighlight(model, {11, 5, 20}), shown);  // reused
  EXPECT_EQ(shown->GetTransform().Position(), (Vector3{11, 5, 20}));
  // Hiding deactivates the object and does not destroy it, so the pointer can still be asked for
  // its state.
  world->HideModelHighlight();
  EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(WorldTest, SaveRoundTripKeepsChangedChunksOnly) {
  const std::filesystem::path dir = TempDir("save");
  const int bricks = world->BlockTypes().Find("Bricks");
  {
    SqliteWorldStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir / "world.db", error)) << error;
    world->SetStore(&store);
    EXPECT_FALSE(world->saveFileIsLoaded) << "an empty database holds no saved world";
    // Three chunks are touched and two rows expected. The placed bricks are in chunk {0, 4, 0}.
    // The block placed and destroyed is in {-2, 0, 0}, as -20.5 / 16 rounds down to -2, and that
    // chunk counts as changed although the block is gone.
    world->GetOrCreateChunk({5, 0, 5});  // generated, unchanged: not saved
    ASSERT_TRUE(world->VoxelPlace({1.5, 70.5, 1.5}, bricks, Color32{1, 2, 3, 255}));
    ASSERT_TRUE(world->VoxelPlace({-20.5, 3.5, 7.5}, bricks, Color32{}));
    world->VoxelDestroy({-20.5, 3.5, 7.5});
    ASSERT_TRUE(world->SaveWorld());
    EXPECT_EQ(store.ListChunks(error).size(), 2u);
    // The store is destroyed at the end of this block while the world lives on, so the world must
    // let go of it first.
    world->SetStore(nullptr);
  }
  VoxelWorld fresh;
  EarthTerrain freshTerrain;
  std::string error;
  ASSERT_TRUE(WorldContentLoader::Load(fresh, freshTerrain, ContentFolder::Path(), error));
  SqliteWorldStore store;
  ASSERT_TRUE(store.Open(dir / "world.db", error)) << error;
  fresh.SetStore(&store);
  EXPECT_TRUE(fresh.saveFileIsLoaded);
  // The fresh world has streamed nothing, and passing true makes GetVoxel bring in the chunk,
  // which the GetChunk call further down relies on.
  const Voxel placed = fresh.GetVoxel({1.5, 70.5, 1.5}, true);
  EXPECT_EQ(placed.Type, bricks);
  EXPECT_EQ(placed.Tint, (Color32{1, 2, 3, 255}));
  EXPECT_TRUE(fresh.GetVoxel({-20.5, 3.5, 7.5}, true).IsEmpty());  // the destroyed block stays destroyed
  EXPECT_TRUE(fresh.GetChunk(VoxelWorld::ChunkCoordOf({1.5, 70.5, 1.5}))->Modified);
  std::filesystem::remove_all(dir);
}

TEST_F(WorldTest, DamagedRowsAndDatabasesAreReportedAndPlayGoesOn) {
  const std::filesystem::path dir = TempDir("damaged");
  LogCapture log;
  std::string error;
  {
    SqliteWorldStore store;
    ASSERT_TRUE(store.Open(dir / "world.db", error));
    ASSERT_TRUE(store.BeginSave(error));
    // The expected message blames the compressed voxels, so decoding gets past the start of this
    // row before it fails.
    const std::vector<std::uint8_t> garbage = {1, 0, 5, 'S', 't', 'o', 'n', 'e', 9, 9, 9, 9};
    ASSERT_TRUE(store.SaveChunk({0, 0, 0}, ChunkCodec::FormatVersion, garbage, error));
    ASSERT_TRUE(store.EndSave(error));
    world->SetStore(&store);
    const Chunk& c = world->GetOrCreateChunk({0, 0, 0});
    EXPECT_FALSE(c.Modified);  // generated again
    EXPECT_TRUE(log.Contains(LogLevel::Error, "World save: chunk (0, 0, 0) cannot be read (the compressed voxels are damaged); it is generated again"));
    world->SetStore(nullptr);
  }
  {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Open reads the file.
    std::ofstream(dir / "broken.db", std::ios::binary) << "this is not a database at all, just text";
    SqliteWorldStore store;
    ASSERT_TRUE(store.Open(dir / "broken.db", error)) << error;
    EXPECT_NE(store.RecoveryNote().find("was damaged"), std::string::npos);
    EXPECT_TRUE(store.ListChunks(error).empty());
    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      asideFiles += entry.path().filename().string().find("broken.db.damaged-") == 0;
    EXPECT_EQ(asideFiles, 1);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(WorldTest, AnInterruptedSaveLeavesThePreviousSaveWhole) {
  const std::filesystem::path dir = TempDir("interrupted");
  std::string error;
  const int bricks = world->BlockTypes().Find("Bricks");
  {
    SqliteWorldStore store;
    ASSERT_TRUE(store.Open(dir / "world.db", error));
    world->SetStore(&store);
    world->VoxelPlace({1.5, 1.5, 1.5}, bricks, Color32{});
    ASSERT_TRUE(world->SaveWorld());
    // A second save that never commits: the process "dies" after writing one row.
    ASSERT_TRUE(store.BeginSave(error));
    Chunk other({9, 9, 9});
    ASSERT_TRUE(store.SaveChunk({9, 9, 9}, ChunkCodec::FormatVersion, ChunkCodec::Encode(other, world->BlockTypes()), error));
    world->SetStore(nullptr);
  }  // closed without EndSave
  SqliteWorldStore store;
  ASSERT_TRUE(store.Open(dir / "world.db", error)) << error;
  const std::vector<Vector3Int> rows = store.ListChunks(error);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (Vector3Int{0, 0, 0}));
  std::filesystem::remove_all(dir);
}

TEST(ChunkCodec, RoundTripAndEveryCorruptionIsAnError) {
  BlockTypeList types;
  std::string error;
  ASSERT_TRUE(types.LoadText(R"({"Blocks": [{"Name": "Stone"}, {"Name": "Water", "Render": "Water"}]})", "b", error));
  Chunk c({1, 2, 3});
  c.At(5) = {3, 15, 0, {1, 2, 3, 4}};
  // Cell 4095 is the last of 16 * 16 * 16 = 4096, so the round trip covers the end of the chunk as
  // well.
  c.At(4095) = {4, 2, 9, {255, 255, 255, 255}};
  const std::vector<std::uint8_t> blob = ChunkCodec::Encode(c, types);
  Chunk back({1, 2, 3});
  ASSERT_TRUE(ChunkCodec::Decode(blob, ChunkCodec::FormatVersion, types, back, error)) << error;
  EXPECT_EQ(back.Voxels(), c.Voxels());
  EXPECT_FALSE(ChunkCodec::Decode(blob, 99, types, back, error));
  // Tries every length from an empty buffer to one byte short of the whole; none may pass as a
  // complete chunk.
  for (std::size_t n = 0; n < blob.size(); ++n) {
    // Each cut in a buffer of exactly its size, so reading one byte too far is a heap over-read
    // the address sanitizer reports, not a read of the rest of the blob.
    const std::vector<std::uint8_t> cut(blob.begin(), blob.begin() + std::ptrdiff_t(n));
    Chunk scratch({0, 0, 0});
    EXPECT_FALSE(ChunkCodec::Decode(cut, ChunkCodec::FormatVersion, types, scratch, error)) << n;
  }
  BlockTypeList fewer;
  ASSERT_TRUE(fewer.LoadText(R"({"Blocks": [{"Name": "Stone"}]})", "b", error));
  int unknown = 0;
  // The voxel of type 4 is Water, which this list lacks, so it is counted as unknown and becomes
  // empty without failing the decode. The chunk still holds Water there from the first decode, so
  // the empty cell shows that old contents are overwritten.
  ASSERT_TRUE(ChunkCodec::Decode(blob, ChunkCodec::FormatVersion, fewer, back, error, &unknown));
  EXPECT_EQ(unknown, 1);
  EXPECT_TRUE(back.At(4095).IsEmpty());
  EXPECT_EQ(back.At(5).Type, 3);
}

}  // namespace
}  // namespace Stonemere
