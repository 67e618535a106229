/*
 * Paints a small repeatable world from formulas and dresses it with models, icons, an outline,
 * fireworks and a camera, so that the same picture comes out on each run. BuildRenderTest does the
 * work for all three views, which differ only in camera and in the underwater overlay. The terrain
 * is painted first, and later pieces ask HeightAt for the ground they stand on, so changing that
 * function moves them too. Block types must be loaded before painting, as blocks are looked up by
 * name.
 */
#include <cmath>
#include <string>

#include "app/SceneBuilders.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/UnderwaterPanel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/render/WorldParticles.h"
#include "platform/voxel/ModelTemplate.h"
#include "platform/voxel/VoxelHit.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

// A fixed little landscape that shows every kind of block the renderer draws: rolling grass
// with a pond, trees, plants, a row of every building block, glass and a wall of ghost
// blocks. Three views of it ("RenderTest", "RenderTestWater", "RenderTestGhosts") give the
// screenshots the renderer is checked with.
namespace {

// Shows the icons the renderer draws at start-up along the bottom of the screen.
class IconStrip : public Component {
 public:
  // Each image is paired with the name its icon was requested under; the two must match for the
  // icon to be found.
  std::vector<std::pair<Image*, std::string>> Slots;
  // Icons may not be ready when the strip is built, so each empty image asks again every frame
  // until it gets its sprite. Filled images are left alone.
  void Update() override {
    Renderer* renderer = RendererOf(*this);
    if (!renderer) return;
    for (auto& [image, name] : Slots)
      if (!image->SpriteRef) image->SpriteRef = renderer->Icons().Find(name);
  }
};

// Columns run from -40 to 39 on both axes, 80 by 80 in all.
constexpr int Radius = 40;
// The y of the highest water cell, not of the surface above it.
constexpr int PondLevel = 17;

// Two waves move the ground at most 5.5 around 20, and within 9 cells of (6, 14) a cone is cut out
// of it, 8.1 deep at the centre. There the waves give about 18.67, less 8.1 is 10.57, so the top
// ground cell is 10. Floor keeps the rounding downward for any value.
int HeightAt(int x, int z) {
  const double h = 20.0 + 3.5 * std::sin(x * 0.11) * std::cos(z * 0.09) + 2.0 * std::sin((x + z) * 0.23);
  const double pond = std::hypot(x - 6.0, z - 14.0);
  return int(std::floor(pond < 9.0 ? h - (9.0 - pond) * 0.9 : h));
}

struct Painter {
  VoxelWorld& World;
  // A missing name is only logged and BlockType::None is returned, so painting carries on without
  // stopping the scene.
  int Type(const char* name) const {
    const int index = World.BlockTypes().Find(name);
    if (index == BlockType::None) Log::Warning(std::string("The render test wants the block type \"") + name + "\"");
    return index;
  }
  // Types of zero or below are ignored and leave the cell as it was. Opacity and tint are copied
  // from the block type into each voxel.
  void Put(int x, int y, int z, int type, std::uint8_t water = 0) const {
    if (type <= 0) return;
    Voxel v;
    v.Type = std::uint16_t(type);
    v.Opacity = World.BlockTypes().At(type).Opacity;
    v.WaterLevel = water;
    v.Tint = World.BlockTypes().At(type).Tint;
    World.SetVoxel({x, y, z}, v, false);
  }
};

// The crown is centred five cells above the foot and loses its corners: offset (2, 2, 0) adds up
// to 4 and stays, (2, 2, 1) adds up to 5 and goes. The trunk is painted last so that its upper two
// cells replace leaves.
void PaintTree(const Painter& p, int x, int y, int z, int log, int leaves) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dz = -2; dz <= 2; ++dz)
      for (int dx = -2; dx <= 2; ++dx)
        if (std::abs(dx) + std::abs(dz) + std::abs(dy) <= 4) p.Put(x + dx, y + 5 + dy, z + dz, leaves);
  for (int h = 0; h < 5; ++h) p.Put(x, y + h, z, log);
}

void PaintLandscape(VoxelWorld& world) {
  const Painter p{world};
  const int grass = p.Type("Grass"), dirt = p.Type("Dirt"), stone = p.Type("Stone"), sand = p.Type("Sand");
  const int water = p.Type("Water"), log = p.Type("Log"), leaves = p.Type("Leaves");
  const int tallGrass = p.Type("Tall Grass"), red = p.Type("Red Flower"), yellow = p.Type("Yellow Flower");
  const int coal = p.Type("Coal Ore"), gold = p.Type("Gold Ore");
  for (int z = -Radius; z < Radius; ++z)
    for (int x = -Radius; x < Radius; ++x) {
      const int h = HeightAt(x, z);
      for (int y = 0; y <= h; ++y) {
        // With h = 20, cell 20 is grass, 19 and 18 are dirt, and 17 down to 0 are stone.
        int type = y == h ? grass : (y > h - 3 ? dirt : stone);
        // Near the pond, ground no higher than 18 gets sand in its top three cells in place of
        // grass and dirt.
        if (h <= PondLevel + 1 && y > h - 3 && std::hypot(x - 6.0, z - 14.0) < 12.0) type = sand;
        // A fixed sum scatters ore through the stone, so it lies in the same place each time: (-4,
        // 1, 3) gives -28 + 13 + 15 = 0 and an odd y, hence coal; (0, 0, 0) also gives 0 but an
        // even y, hence gold.
        if (type == stone && (x * 7 + y * 13 + z * 5) % 61 == 0) type = (y % 2) ? coal : gold;
        p.Put(x, y, z, type);
      }
      // Fills any column whose ground is below 17, inside the pond or not; at the pond's centre
      // that is cells 11 to 17.
      for (int y = h + 1; y <= PondLevel; ++y) p.Put(x, y, z, water, 15);
      // A repeatable hash from 0 to 96, worked out unsigned so that negative coordinates cannot
      // give a negative remainder. Values 0 to 8 become tall grass, 9 a red flower and 10 a yellow
      // one, on ground of 19 or higher.
      const unsigned r = (unsigned(x) * 73856093u ^ unsigned(z) * 19349663u) % 97u;
      if (h > PondLevel + 1) {
        if (r < 9) p.Put(x, h + 1, z, tallGrass);
        else if (r == 9) p.Put(x, h + 1, z, red);
        else if (r == 10) p.Put(x, h + 1, z, yellow);
      }
    }
  for (auto [x, z] : {std::pair{-14, 6}, {-6, -10}, {18, -4}, {22, 18}, {-20, -18}})
    PaintTree(p, x, HeightAt(x, z) + 1, z, log, leaves);

  // A row of every building block on a stone kerb, glass included.
  int x = -20;
  // Each accepted type gets a stack two high in every second column. The last place is x = 36,
  // after which x is 38 and the loop ends, so at most 29 types are shown.
  for (const BlockType& type : world.BlockTypes().All()) {
    if (type.Index < BlockTypeList::FirstContentIndex || type.ForAutoBuilding || type.Kind != RenderKind::Cube ||
        type.IsWater || type.IsBedrock)
      continue;
    const int base = HeightAt(x, -2) + 1;
    p.Put(x, base, -2, type.Index);
    p.Put(x, base + 1, -2, type.Index);
    x += 2;
    if (x > 36) break;
  }
  // A wall of ghost blocks, the way a building in progress looks.
  const int ghostStone = p.Type("Stone Trans"), ghostPlanks = p.Type("Oak Planks Trans");
  // The height is taken once at (-8, 8) for the whole wall, which keeps its rows level over uneven
  // ground. The lower two rows are stone, the upper three planks.
  for (int gx = -4; gx < 4; ++gx)
    for (int gy = 0; gy < 5; ++gy) p.Put(gx, HeightAt(-8, 8) + 1 + gy, 8 + (gx == 3 ? 0 : 0), gy < 2 ? ghostStone : ghostPlanks);
}

void BuildRenderTest(Scene& scene, Vector3 cameraPosition, Vector3 cameraAngles, bool underwater = false) {
  GameObject& worldObject = scene.CreateObject("VoxelWorld");
  VoxelWorld& world = worldObject.AddComponent<VoxelWorld>();
  std::string error;
  if (!world.BlockTypes().LoadFile(ContentFolder::File("blocks.json"), error)) Log::Error(error);
  PaintLandscape(world);
  ChunkRenderer& renderer = worldObject.AddComponent<ChunkRenderer>();
  renderer.UseWorld(world);
  renderer.FrameBudgetMs = 50.0f;
  renderer.MaxMeshesInFlight = 400;

  // Building models: one solid, one as the see-through preview copy of a building.
  auto addModel = [&](const char* file, Vector3 position, float yaw, Color tint) {
    ModelTemplate model;
    // A model that cannot be loaded is logged and left out; its object is created only after
    // loading succeeds.
    if (!ModelTemplate::LoadVoxFile(ContentFolder::File("models") / file, world.BlockTypes(), false, "Stone", model, error)) {
      Log::Error(error);
      return;
    }
    GameObject& object = scene.CreateObject(file);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    VoxelModelRenderer& view = object.AddComponent<VoxelModelRenderer>();
    view.SetModel(model);
    view.Tint = tint;
  };
  // With no renderer there is nothing to draw icons with, so the whole strip is left out while the
  // rest of the scene is still built.
  if (Renderer* r = scene.GetEngine().GetRenderer()) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "Icons");
    IconStrip& strip = canvas.GetGameObject().AddComponent<IconStrip>();
    const char* blocks[] = {"Grass", "Stone", "Oak Planks", "Bricks", "Glass", "Leaves", "Gold Ore", "Water", "Red Flower"};
    float x = 80.0f;
    for (const char* name : blocks) {
      r->Icons().RequestBlock(name, world.BlockTypes().Find(name));
      strip.Slots.push_back({&UIFactory::CreateImage(canvas.GetTransform(), name, "", {0.0f, 0.0f}, {x, 70}, {110, 110}), name});
      // Nine blocks at steps of 120 run from x = 80 to 1040 and leave x at 1160, so the wider
      // cottage icon lands at 1200.
      x += 120.0f;
    }
    ModelTemplate cottage;
    if (ModelTemplate::LoadVoxFile(ContentFolder::File("models") / "cottage.vox", world.BlockTypes(), false, "Stone", cottage, error)) {
      r->Icons().RequestModel("cottage", cottage);
      strip.Slots.push_back({&UIFactory::CreateImage(canvas.GetTransform(), "cottage", "", {0.0f, 0.0f}, {x + 40, 90}, {150, 150}), "cottage"});
    }
  }
  addModel("cottage.vox", {16.0f, float(HeightAt(16, 4) + 1), 4.0f}, 90.0f, Color::White());
  // The preview copy of a building, as the world hands it out, and the outlined voxel.
  ModelTemplate well;
  if (ModelTemplate::LoadVoxFile(ContentFolder::File("models") / "well.vox", world.BlockTypes(), false, "Stone", well, error))
    world.ModelHighlight(well, {-12.0, double(HeightAt(-12, 14) + 1), 14.0}, 0.0f, Color{0.6f, 0.85f, 1.0f, 0.45f});
  // Filled in by hand instead of by a ray, naming the top ground cell at x = 0, z = 4.
  VoxelHit hit;
  hit.VoxelIndex = 0;
  hit.Cell = {0, HeightAt(0, 4), 4};
  world.HighlightVoxel(hit, Color::White(), 10.0f);

  // Fireworks over the ghost wall, as over a finished building.
  GameObject& sparks = scene.CreateObject("Fireworks");
  // The wall's top row is 5 above the ground cell, so the sparks start 3 above that row.
  sparks.GetTransform().SetPosition({0.0f, float(HeightAt(-8, 8) + 8), 8.0f});
  WorldParticles& fireworks = sparks.AddComponent<WorldParticles>();
  fireworks.Count = 120;
  fireworks.Lifetime = 3.0f;
  fireworks.Play();

  GameObject& camera = scene.CreateObject("Main Camera");
  camera.GetTransform().SetPosition(cameraPosition);
  camera.GetTransform().SetEulerAngles(cameraAngles);
  camera.AddComponent<Camera>();
  if (underwater) {
    // What the player's water check would set for a camera in the pond.
    GameObject& panel = scene.CreateObject("UnderwaterPanel", &camera.GetTransform());
    UnderwaterPanel& overlay = panel.AddComponent<UnderwaterPanel>();
    if (const BlockType* water = world.BlockTypes().FindType("Water")) overlay.UnderWaterMat.Tint = water->DiveColor.ToColor();
    // This is 18, one above the highest water cell and three above the pond camera's y of 15.
    overlay.UnderWaterMat.WaterLevel = float(PondLevel + 1);
    overlay.UnderWaterMat.CausticsLevel = float(PondLevel + 1);
  }
}

}  // namespace

void BuildRenderTestScene(Scene& scene) { BuildRenderTest(scene, {-2.0f, 31.0f, -26.0f}, {22.0f, 10.0f, 0.0f}); }
// At this spot the top ground cell is 13 and water fills 14 to 17, so a camera at y = 15 is under
// water; changes to HeightAt or PondLevel must keep it there.
void BuildRenderTestWaterScene(Scene& scene) { BuildRenderTest(scene, {6.0f, 15.0f, 12.0f}, {-6.0f, 30.0f, 0.0f}, true); }
void BuildRenderTestGhostsScene(Scene& scene) { BuildRenderTest(scene, {0.5f, 24.0f, -2.0f}, {8.0f, 0.0f, 0.0f}); }

}  // namespace Stonemere
