/*
 * Tests the spawner on a small world that is half lake and half meadow: first its search for
 * ground on its own, then the whole course from appearing to removal. The boxes laid in SetUp
 * repeat the heights that LakeAndMeadow reports, and places where blocks were added or taken away
 * must be refused. The spawner's object is created inactive, so a test that wants enemies has to
 * activate it first.
 */
#include <memory>

#include "enemies/EnemyContent.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemyTest.h"
#include "platform/voxel/TerrainGeneratorBase.h"

namespace Stonemere {
namespace {

using Testing::EnemyTest;

// Ground at y 4 (its top at 5) east of x 8, a lake bed at y 1 under water up to 3 west of it.
class LakeAndMeadow : public TerrainGeneratorBase {
 public:
  void GetHeightAndMoisture(double x, double, float& altitude, float& moisture) override {
    // The altitude is a share of maxHeight, so the height in blocks is divided by it.
    altitude = float(x < 8.0 ? 1 : 4) / maxHeight;
    moisture = 0.0f;
  }
  bool PaintChunk(Chunk&) override { return false; }
  std::unique_ptr<TerrainGeneratorBase> Clone() const override { return std::make_unique<LakeAndMeadow>(); }
};

class EnemySpawnerTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    world.SetTerrainGenerator(&terrain);
    world.waterLevel = 3;
    // These three boxes must agree with the generator: stone up to 4 from x 8 on, and to the west
    // stone up to 1 with water at 2 and 3.
    Box(8, 31, -2, 4, 0, 15, stone);
    Box(0, 7, -2, 1, 0, 15, stone);
    Box(0, 7, 2, 3, 0, 15, water);
    EnemyKind kind;
    kind.Name = "Walker";
    content.Kinds.push_back(kind);
    content.Spawn.MaximumEnemies = 2;
    content.Spawn.MinimumDistance = 3;
    content.Spawn.MaximumDistance = 8;
    content.Spawn.DespawnDistance = 30;
    content.Spawn.IntervalSeconds = 0.25f;
    content.Spawn.Attempts = 20;
    content.Spawn.CorpseSeconds = 1;
    player = &Create("Player");
    player->GetTransform().SetPosition({20, 5, 8});
    GameObject& object = Create("Enemies");
    // Keeps the spawner from running before the world, the player, the content and the callbacks
    // are set.
    object.SetActive(false);
    spawner = &object.AddComponent<EnemySpawner>();
    spawner->World = &world;
    spawner->Player = &player->GetTransform();
    spawner->Content = &content;
    // A fixed seed makes the random choices repeat from run to run.
    spawner->SeedRandom(3);
    spawner->SpawnEnemy = [this](const EnemyKind&, Vector3 feet, float yaw) { return MakeEnemy(feet, yaw).Manager; };
    spawner->RemovingEnemy = [this](EnemyManager&) { ++removed; };
  }

  LakeAndMeadow terrain;
  EnemyContent content;
  GameObject* player = nullptr;
  EnemySpawner* spawner = nullptr;
  int removed = 0;
};

TEST_F(EnemySpawnerTest, EnemiesStandOnlyOnOpenDryGroundThatNothingWasBuiltOn) {
  Box(24, 24, 5, 7, 4, 4, stone);  // a wall built on the meadow
  Box(26, 26, 9, 9, 4, 4, stone);  // a roof over the ground
  Box(28, 28, 4, 4, 4, 4, 0);      // a mined hole
  struct Case {
    Vector3 At;
    bool Stands;
  } cases[] = {
      {{20.2f, 9, 8.7f}, true},  {{4, 9, 8}, false},    // the meadow; the lake
      {{24, 9, 4}, false},       {{26, 9, 4}, false},   // on a wall; under a roof
      {{28, 9, 4}, false},       {{200, 9, 8}, false},  // in a hole; land not loaded
  };
  for (const Case& c : cases) {
    Vector3 feet;
    EXPECT_EQ(spawner->FindGround(c.At, feet), c.Stands) << c.At.x << ", " << c.At.z;
    if (c.Stands) {
      // The point is moved to the middle of its block, 20.2 to 20.5 and 8.7 to 8.5, and the height
      // becomes the top of the ground whatever y was passed in.
      EXPECT_EQ(feet, (Vector3{20.5f, 5, 8.5f}));
    }
  }
}

TEST_F(EnemySpawnerTest, KeepsAFewEnemiesAroundThePlayerAndTakesAwayTheDeadAndTheFarBehind) {
  spawner->GetGameObject().SetActive(true);
  // Twelve intervals of 0.25 seconds, far more than two enemies need, so the limit is what holds
  // the number at 2.
  RunFor(3.0);
  std::vector<EnemyManager*> enemies = spawner->Enemies();
  ASSERT_EQ(enemies.size(), 2u) << "no more than the rules allow";
  for (EnemyManager* enemy : enemies) {
    const Vector3 at = enemy->GetTransform().Position();
    const float distance = (at - player->GetTransform().Position()).Magnitude();
    EXPECT_GE(at.x, 8.0f) << "never in the lake";
    EXPECT_EQ(at.y, 5.0f);
    // One block of slack on the configured 3 and 8, because moving to the middle of a block can
    // shift a place by up to 0.71.
    EXPECT_GE(distance, 2.0f);
    EXPECT_LE(distance, 9.0f);
  }

  enemies[0]->Stats()->TakeDamage(1000);
  RunFor(0.5);
  EXPECT_EQ(removed, 0) << "the body lies a while";
  // Together 1.1 seconds since the death, just past the CorpseSeconds of 1.
  RunFor(0.6);
  EXPECT_EQ(removed, 1);
  // Two spawn intervals, time enough for a replacement.
  RunFor(0.5);
  EXPECT_EQ(spawner->Enemies().size(), 2u) << "another took its place";

  player->GetTransform().SetPosition({200, 5, 8});
  Step();
  // The dead one from before plus both living enemies, which are now far beyond the despawn
  // distance of 30. No land is loaded around the new position, so none can take their place.
  EXPECT_EQ(removed, 3);
  EXPECT_TRUE(spawner->Enemies().empty());
}

}  // namespace
}  // namespace Stonemere
