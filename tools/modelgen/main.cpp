// stonemere-modelgen: writes the shop's building models and the enemies' parts as MagicaVoxel files.
// Usage: stonemere-modelgen [OUTPUT_FOLDER]   (default: content/models)
// Each palette entry names the block its cells are built from; its colour is the colour the
// placed blocks take. Shapes are described in the world's axes (Y up).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/ContentFolder.h"
#include "platform/voxel/VoxFile.h"

using namespace Stonemere;

namespace {

// Builds small voxel models in code and saves each as a MagicaVoxel file. A builder function draws
// into a Shape, whose cells hold palette numbers obtained by name from M for buildings or C for
// creature parts. main runs the builders one at a time, converts each result with ToVox and saves
// it. A number means something only together with its own palette, so builders that use C must be
// written with CreaturePalette. Later drawing replaces earlier drawing, so the order of steps
// inside a builder matters.
struct Material {
  const char* Block;
  Color32 Colour;
};

// The palette every model shares: block and colour of each entry.
const std::vector<Material>& Palette() {
  // An entry's position is its identity: index + 1 is the number stored in cells and in the file.
  // The list is built once, on the first call.
  static const std::vector<Material> palette = {
      {"Cobblestone", {120, 120, 120, 255}},   {"Stone Bricks", {150, 150, 150, 255}},
      {"Bricks", {160, 70, 55, 255}},          {"Sandstone", {220, 200, 140, 255}},
      {"Oak Planks", {175, 135, 80, 255}},     {"Spruce Planks", {110, 80, 50, 255}},
      {"Dark Planks", {70, 50, 35, 255}},      {"Birch Planks", {215, 195, 140, 255}},
      {"Glass", {190, 225, 240, 255}},         {"White Wool", {240, 240, 240, 255}},
      {"Red Wool", {190, 40, 40, 255}},        {"Blue Wool", {50, 90, 190, 255}},
      {"Yellow Wool", {235, 200, 50, 255}},    {"Green Wool", {70, 150, 60, 255}},
      {"Black Wool", {30, 30, 30, 255}},       {"Roof Tiles", {150, 60, 45, 255}},
      {"Marble", {235, 235, 230, 255}},        {"Gray Concrete", {110, 115, 120, 255}},
      {"Terracotta", {175, 100, 70, 255}},     {"Quartz", {245, 240, 235, 255}},
      {"Mossy Cobblestone", {100, 125, 90, 255}}, {"Iron Block", {200, 200, 205, 255}},
      {"Gold Block", {240, 200, 60, 255}},     {"Log", {100, 75, 45, 255}},
      {"Leaves", {60, 130, 50, 255}},          {"Stone", {125, 125, 125, 255}},
  };
  return palette;
}

// Numbers start at 1 because 0 means "no cell" to Fill: "Cobblestone" gives 1 and "Stone Bricks"
// gives 2. An unknown name ends the program, so a misspelt block cannot turn into a wrong cell.
int M(const char* block) {
  const auto& palette = Palette();
  for (std::size_t i = 0; i < palette.size(); ++i)
    if (std::string(palette[i].Block) == block) return int(i) + 1;
  std::fprintf(stderr, "stonemere-modelgen: no palette entry for %s\n", block);
  std::exit(1);
}

// A model under construction, in world axes: x east, y up, z north.
class Shape {
 public:
  Shape(int sx, int sy, int sz) : SizeX(sx), SizeY(sy), SizeZ(sz) {}
  void Set(int x, int y, int z, int material) {
    // Cells outside the model are dropped silently, so discs and boxes may reach past the edge.
    // This also keeps every stored coordinate within the declared size.
    if (x < 0 || y < 0 || z < 0 || x >= SizeX || y >= SizeY || z >= SizeZ) return;
    // Setting a cell again replaces its material. The key order y, z, x makes the map run through
    // the model layer by layer from the bottom.
    _cells[{y, z, x}] = material;
  }
  void Clear(int x, int y, int z) { _cells.erase({y, z, x}); }
  // Both corners are included, so 0 to 4 covers five cells. A range whose end lies before its
  // start draws nothing.
  void Box(int x0, int y0, int z0, int x1, int y1, int z1, int material) {
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) Set(x, y, z, material);
  }
  // Takes the same inclusive corners as Box and removes the cells, leaving air; places that are
  // already empty are no problem.
  void Hollow(int x0, int y0, int z0, int x1, int y1, int z1) {
    for (int y = y0; y <= y1; ++y)
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) Clear(x, y, z);
  }
  // Walls of a box (no top, no bottom).
  void Walls(int x0, int y0, int z0, int x1, int y1, int z1, int material) {
    // The box is filled solid and its inside is then cleared over the full height. Whatever stood
    // inside before is lost, so floors and furniture have to be drawn after the walls.
    Box(x0, y0, z0, x1, y1, z1, material);
    Hollow(x0 + 1, y0, z0 + 1, x1 - 1, y1, z1 - 1);
  }
  // A disc of radius r (in cells) around (cx, cz), optionally only its rim of the given width.
  void Disc(double cx, int y, double cz, double r, int material, double rim = 0.0) {
    for (int z = 0; z < SizeZ; ++z)
      for (int x = 0; x < SizeX; ++x) {
        // Distance is measured between cell positions, so a whole-number centre lies on a cell.
        // With r 6.4 and rim 1.2, cells further than 5.2 and up to 6.4 are set; a rim of 0 fills
        // the whole disc.
        const double d = std::hypot(x - cx, z - cz);
        if (d <= r && (rim <= 0.0 || d > r - rim)) Set(x, y, z, material);
      }
  }
  // Asks materialAt about each cell of the model. A result of 0 or less leaves the cell as it was
  // and does not clear it, so a pattern can be laid over finished work.
  void Fill(const std::function<int(int, int, int)>& materialAt) {
    for (int y = 0; y < SizeY; ++y)
      for (int z = 0; z < SizeZ; ++z)
        for (int x = 0; x < SizeX; ++x) {
          const int m = materialAt(x, y, z);
          if (m > 0) Set(x, y, z, m);
        }
  }
  std::size_t CellCount() const { return _cells.size(); }

  VoxModel ToVox() const { return ToVox(Palette()); }
  // Must be given the palette whose numbers the cells hold; the version without arguments assumes
  // the building palette.
  VoxModel ToVox(const std::vector<Material>& palette) const {
    VoxModel model;
    model.SizeX = SizeX;
    model.SizeY = SizeZ;  // MagicaVoxel is Z up
    model.SizeZ = SizeY;
    for (const auto& [key, material] : _cells) {
      const auto [y, z, x] = key;
      // Height and depth trade places here just as they do in the sizes above. Each coordinate
      // becomes one byte, which limits a side to 256 cells; the longest side among these models is
      // 41.
      model.Voxels.push_back({std::uint8_t(x), std::uint8_t(z), std::uint8_t(y), std::uint8_t(material)});
    }
    // Slot i + 1 matches the numbers handed out by M and C, so slot 0 is not written.
    for (std::size_t i = 0; i < palette.size(); ++i) {
      model.Palette[i + 1] = palette[i].Colour;
      model.BlockNames[i + 1] = palette[i].Block;
    }
    return model;
  }

  const int SizeX, SizeY, SizeZ;

 private:
  // Only filled cells are stored, so the size of the map is the number of cells in the model.
  std::map<std::tuple<int, int, int>, int> _cells;
};

Shape Well() {
  Shape s(5, 6, 5);
  s.Box(0, 0, 0, 4, 0, 4, M("Stone"));
  // Walls empties the middle of layers 1 and 2, and the water then fills layer 1 only, leaving its
  // surface one cell below the rim.
  s.Walls(0, 1, 0, 4, 2, 4, M("Cobblestone"));
  s.Box(1, 1, 1, 3, 1, 3, M("Blue Wool"));  // the water
  s.Box(0, 3, 2, 0, 4, 2, M("Log"));
  s.Box(4, 3, 2, 4, 4, 2, M("Log"));
  // The full roof layer is cut down to a ring one cell wide, and a beam across z = 2 then joins
  // the sides that rest on the two posts.
  s.Box(0, 5, 0, 4, 5, 4, M("Roof Tiles"));
  s.Hollow(1, 5, 1, 3, 5, 3);
  s.Box(1, 5, 2, 3, 5, 2, M("Spruce Planks"));
  return s;
}

Shape MarketStall() {
  Shape s(7, 6, 5);
  s.Box(0, 0, 0, 6, 0, 4, M("Oak Planks"));
  for (int x : {0, 6})
    for (int z : {0, 4}) s.Box(x, 1, z, x, 4, z, M("Log"));
  s.Box(1, 1, 0, 5, 1, 0, M("Spruce Planks"));  // the counter
  s.Box(1, 2, 0, 5, 2, 0, M("Birch Planks"));
  // Only the top layer gets a material; 0 elsewhere keeps the posts and counter. Even columns are
  // red, so with seven columns both ends of the awning are red.
  s.Fill([](int x, int y, int) { return y == 5 ? M(x % 2 == 0 ? "Red Wool" : "White Wool") : 0; });
  return s;
}

// A gable roof over [x0, x1] along z from z0 to z1, starting at height y.
void GableRoof(Shape& s, int x0, int x1, int z0, int z1, int y, int material, int gable) {
  // Each step moves one cell up and one cell in from both sides until they meet. From 0 to 8 that
  // is steps 0 to 4, with the ridge at x = 4 and four cells above the start.
  for (int step = 0; x0 + step <= x1 - step; ++step) {
    s.Box(x0 + step, y + step, z0, x0 + step, y + step, z1, material);
    s.Box(x1 - step, y + step, z0, x1 - step, y + step, z1, material);
    if (step > 0) {
      // Fills the layer below the current step, between the two roof cells placed there one step
      // earlier. The gable sits one cell in from each end, so the roof overhangs it.
      s.Box(x0 + step, y + step - 1, z0 + 1, x1 - step, y + step - 1, z0 + 1, gable);
      s.Box(x0 + step, y + step - 1, z1 - 1, x1 - step, y + step - 1, z1 - 1, gable);
    }
  }
}

Shape Cottage() {
  Shape s(9, 10, 9);
  s.Box(0, 0, 0, 8, 0, 8, M("Cobblestone"));
  s.Walls(0, 1, 0, 8, 4, 8, M("Oak Planks"));
  for (int x : {0, 8})
    for (int z : {0, 8}) s.Box(x, 1, z, x, 4, z, M("Log"));
  // Cuts the front wall at z = 0 and leaves the floor layer below in place.
  s.Hollow(4, 1, 0, 4, 2, 0);  // door
  for (int x : {2, 6}) s.Box(x, 2, 0, x, 3, 0, M("Glass"));
  for (int z : {3, 5}) {
    s.Box(0, 2, z, 0, 3, z, M("Glass"));
    s.Box(8, 2, z, 8, 3, z, M("Glass"));
  }
  GableRoof(s, 0, 8, 0, 8, 5, M("Roof Tiles"), M("Oak Planks"));
  // Drawn after the roof so that it passes through the slope. Its top at 9 is level with the
  // ridge, which is 5 + 4.
  s.Box(6, 5, 6, 6, 9, 6, M("Bricks"));  // chimney
  return s;
}

Shape Fountain() {
  Shape s(13, 8, 13);
  s.Disc(6, 0, 6, 6.4, M("Marble"));
  // The rim takes distances above 5.2 and the water goes up to 5.3. No cell has a distance between
  // those two, so water and marble meet without a gap or an overlap.
  s.Disc(6, 1, 6, 6.4, M("Marble"), 1.2);
  s.Disc(6, 1, 6, 5.3, M("Blue Wool"));
  // Comes after the water because it replaces the water cell in the middle.
  s.Box(6, 1, 6, 6, 5, 6, M("Quartz"));
  s.Disc(6, 4, 6, 2.3, M("Marble"));
  // This rim starts beyond distance 1.3, which leaves the four direct neighbours of the column
  // empty; they are filled with water at the end.
  s.Disc(6, 5, 6, 2.3, M("Marble"), 1.0);
  s.Box(6, 6, 6, 6, 7, 6, M("Glass"));
  for (const auto& [x, z] : {std::pair{5, 6}, {7, 6}, {6, 5}, {6, 7}}) s.Set(x, 5, z, M("Blue Wool"));
  return s;
}

Shape Windmill() {
  Shape s(15, 24, 13);
  const double cx = 7, cz = 6;
  for (int y = 0; y < 16; ++y) {
    // The tower narrows from radius 4.6 at the ground to 2.35 at y = 15. Layer 0 is a solid floor
    // and the layers above are only a ring.
    const double r = 4.6 - y * 0.15;
    s.Disc(cx, y, cz, r, y == 0 ? M("Cobblestone") : M("White Wool"), y == 0 ? 0.0 : 1.2);
  }
  // Solid discs of radius 3.2, 2.4, 1.6 and 0.8 close the top.
  for (int y = 16; y < 20; ++y) s.Disc(cx, y, cz, 3.2 - (y - 16) * 0.8, M("Roof Tiles"));
  s.Hollow(7, 1, 1, 7, 2, 1);  // door
  s.Box(7, 13, 1, 7, 13, 2, M("Dark Planks"));  // the hub
  // Four sails in the plane z = 0, turning about (7, 13).
  for (int k = 1; k <= 7; ++k) {
    // The arms are seven cells long around x = 7, so they span 0 to 14, the full width of the
    // model.
    s.Set(7, 13 + k, 0, M("Spruce Planks"));
    s.Set(7, 13 - k, 0, M("Spruce Planks"));
    s.Set(7 + k, 13, 0, M("Spruce Planks"));
    s.Set(7 - k, 13, 0, M("Spruce Planks"));
    // The cloth starts at the second cell and leaves the arm bare next to the hub. Each strip lies
    // on the side that a quarter turn of the previous one gives: right of the upper arm, below the
    // right arm, left of the lower arm and above the left arm.
    if (k >= 2) {
      s.Set(8, 13 + k, 0, M("White Wool"));
      s.Set(6, 13 - k, 0, M("White Wool"));
      s.Set(7 + k, 12, 0, M("White Wool"));
      s.Set(7 - k, 14, 0, M("White Wool"));
    }
  }
  return s;
}

Shape Carousel() {
  Shape s(17, 12, 17);
  const double c = 8;
  s.Disc(c, 0, c, 8.2, M("Dark Planks"));
  s.Disc(c, 1, c, 8.2, M("Birch Planks"));
  s.Box(8, 2, 8, 8, 8, 8, M("Gold Block"));
  // Horses on poles around the rim.
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265 / 4;
    // Eight places, 45 degrees apart, are rounded to the nearest cell: for i = 1 the offset 4.24
    // gives x = 12 and z = 12.
    const int x = int(std::lround(c + 6 * std::cos(a))), z = int(std::lround(c + 6 * std::sin(a)));
    s.Box(x, 2, z, x, 7, z, M("Iron Block"));
    // Replaces one cell of the pole, at height 3 for even i and 4 for odd i, so neighbours differ
    // in both height and colour.
    s.Set(x, 3 + i % 2, z, M(i % 2 ? "White Wool" : "Black Wool"));
  }
  // A striped cone roof.
  for (int y = 8; y < 12; ++y) {
    // The radii are 8.6, 6.4, 4.2 and 2.0. The lowest roof layer also replaces the top cell of the
    // centre column.
    const double r = 8.6 - (y - 8) * 2.2;
    for (int z = 0; z < 17; ++z)
      for (int x = 0; x < 17; ++x)
        if (std::hypot(x - c, z - c) <= r) {
          const double a = std::atan2(z - c, x - c);
          // The angle is shifted to start at 0 and cut into twelve sectors of 30 degrees. An even
          // number of sectors keeps the two colours alternating where the circle closes.
          s.Set(x, y, z, M(int(std::floor((a + 3.14159265) / (3.14159265 / 6))) % 2 ? "Red Wool" : "Yellow Wool"));
        }
  }
  return s;
}

Shape Lighthouse() {
  Shape s(13, 36, 13);
  const double c = 6;
  s.Disc(c, 0, c, 6.4, M("Stone Bricks"));
  s.Disc(c, 1, c, 6.4, M("Stone Bricks"), 1.0);
  for (int y = 1; y < 28; ++y) {
    // The radius shrinks from 4.74 at y = 1 to 3.18 at y = 27.
    const double r = 4.8 - y * 0.06;
    // Integer division gives bands four layers high: y = 4 to 7 is white and 8 to 11 is red. The
    // lowest red band shows three layers because y = 0 is the base.
    s.Disc(c, y, c, r, M((y / 4) % 2 ? "White Wool" : "Red Wool"), 1.2);
  }
  s.Hollow(6, 1, 1, 6, 3, 2);  // door
  s.Disc(c, 28, c, 4.6, M("Dark Planks"));
  s.Disc(c, 29, c, 4.6, M("Iron Block"), 0.9);
  for (int y = 29; y < 32; ++y) s.Disc(c, y, c, 3.2, M("Glass"), 1.0);
  s.Box(6, 29, 6, 6, 31, 6, M("Gold Block"));
  // The radii 3.4, 2.4, 1.4 and 0.4 form the cap, and the last one sets only the centre cell.
  for (int y = 32; y < 36; ++y) s.Disc(c, y, c, 3.4 - (y - 32) * 1.0, M("Red Wool"));
  return s;
}

Shape TownHouse() {
  Shape s(11, 18, 9);
  s.Box(0, 0, 0, 10, 0, 8, M("Stone Bricks"));
  s.Walls(0, 1, 0, 10, 12, 8, M("Bricks"));
  // Follows Walls, which would otherwise clear these floors. They fill the inside only and leave
  // the brick visible outside.
  for (int floorY : {4, 8, 12}) s.Box(1, floorY, 1, 9, floorY, 7, M("Oak Planks"));
  for (int storey = 0; storey < 3; ++storey) {
    // Windows start at 2, 6 and 10 and are two cells high, which keeps them between the floors at
    // 4, 8 and 12.
    const int y = 2 + storey * 4;
    for (int x : {2, 5, 8}) {
      s.Box(x, y, 0, x, y + 1, 0, M("Glass"));
      s.Box(x, y, 8, x, y + 1, 8, M("Glass"));
    }
    for (int z : {3, 5}) {
      s.Box(0, y, z, 0, y + 1, z, M("Glass"));
      s.Box(10, y, z, 10, y + 1, z, M("Glass"));
    }
  }
  // Must come after the windows, since it replaces the middle front window of the ground storey.
  s.Box(5, 1, 0, 5, 3, 0, M("Dark Planks"));  // door
  s.Box(0, 4, 0, 10, 4, 0, M("Quartz"));        // cornices
  s.Box(0, 8, 0, 10, 8, 0, M("Quartz"));
  GableRoof(s, 0, 10, 0, 8, 13, M("Black Wool"), M("Bricks"));
  return s;
}

Shape CastleTower() {
  Shape s(13, 34, 13);
  s.Box(0, 0, 0, 12, 0, 12, M("Cobblestone"));
  s.Walls(0, 1, 0, 12, 29, 12, M("Stone Bricks"));
  // Gives floors at 6, 12, 18 and 24; 30 is left to the platform on top.
  for (int floorY = 6; floorY < 30; floorY += 6) s.Box(1, floorY, 1, 11, floorY, 11, M("Spruce Planks"));
  s.Fill([](int x, int y, int z) {
    if (y < 1 || y > 29) return 0;
    const bool edge = x == 0 || x == 12 || z == 0 || z == 12;
    // The remainder scatters moss in a fixed pattern, so each run writes the same tower. Without
    // the edge test the moss would also appear inside the rooms.
    if (edge && (x + z + y) % 11 == 0) return M("Mossy Cobblestone");
    return 0;
  });
  // Slits start at 8, 14, 20 and 26, two above each floor, and are three cells high. Drawing them
  // after the moss keeps the glass unbroken.
  for (int y = 8; y < 28; y += 6)  // arrow slits
    for (int k : {6}) {
      s.Box(k, y, 0, k, y + 2, 0, M("Glass"));
      s.Box(k, y, 12, k, y + 2, 12, M("Glass"));
      s.Box(0, y, k, 0, y + 2, k, M("Glass"));
      s.Box(12, y, k, 12, y + 2, k, M("Glass"));
    }
  s.Hollow(5, 1, 0, 7, 4, 0);  // gate
  s.Box(5, 5, 0, 7, 5, 0, M("Dark Planks"));
  // Overhanging parapet with crenellations.
  s.Box(0, 30, 0, 12, 30, 12, M("Stone Bricks"));
  s.Walls(0, 31, 0, 12, 31, 12, M("Stone Bricks"));
  // Cells with an even x + z form the teeth. The corner sums are 0, 12 and 24, so each corner
  // carries one.
  s.Fill([](int x, int y, int z) {
    const bool edge = x == 0 || x == 12 || z == 0 || z == 12;
    return y >= 32 && y <= 33 && edge && (x + z) % 2 == 0 ? M("Stone Bricks") : 0;
  });
  s.Box(6, 31, 6, 6, 33, 6, M("Log"));  // flag pole
  s.Box(7, 33, 6, 8, 33, 6, M("Blue Wool"));
  return s;
}

Shape Pagoda() {
  Shape s(19, 38, 19);
  const int c = 9;
  s.Box(0, 0, 0, 18, 0, 18, M("Stone"));
  // y is the next free layer. Each tier uses six layers, four of wall and two of eaves, so five
  // tiers end at 31 and the spire fills 31 to 37, the top of the 38-cell model.
  int y = 1;
  for (int tier = 0; tier < 5; ++tier) {
    // The half width falls from 7 to 3. With the eaves two cells wider, the lowest tier spans 0 to
    // 18, exactly the width of the model.
    const int half = 7 - tier;  // walls
    const int wallHeight = 4;
    s.Walls(c - half, y, c - half, c + half, y + wallHeight - 1, c + half, M("Red Wool"));
    for (int dx : {-half, half})
      for (int dz : {-half, half}) s.Box(c + dx, y, c + dz, c + dx, y + wallHeight - 1, c + dz, M("Dark Planks"));
    s.Hollow(c, y, c - half, c, y + 1, c - half);
    y += wallHeight;
    // Eaves reaching two cells out, rising at the corners.
    const int eave = half + 2;
    s.Box(c - eave, y, c - eave, c + eave, y, c + eave, M("Black Wool"));
    // A platform as wide as the walls below carries the next tier, which is one cell narrower on
    // each side.
    s.Box(c - half, y + 1, c - half, c + half, y + 1, c + half, M("Roof Tiles"));
    for (int dx : {-eave, eave})
      for (int dz : {-eave, eave}) s.Set(c + dx, y + 1, c + dz, M("Gold Block"));
    y += 2;
  }
  s.Box(c, y, c, c, y + 6, c, M("Gold Block"));  // the spire
  return s;
}

Shape Temple() {
  Shape s(29, 22, 19);
  for (int step = 0; step < 3; ++step)
    s.Box(step, step, step, 28 - step, step, 18 - step, M("Marble"));
  // Columns all round, two cells apart.
  auto column = [&](int x, int z) {
    // A column runs from 3, on top of the three steps, to 14, just under the entablature at 15;
    // the quartz cells are its foot and head.
    s.Box(x, 3, z, x, 3, z, M("Quartz"));
    s.Box(x, 4, z, x, 13, z, M("Marble"));
    s.Box(x, 14, z, x, 14, z, M("Quartz"));
  };
  for (int x = 3; x <= 25; x += 2) {
    column(x, 3);
    column(x, 15);
  }
  // Starts at 5 and stops at 13 because the long rows at z = 3 and z = 15 already hold the corner
  // columns.
  for (int z = 5; z <= 13; z += 2) {
    column(3, z);
    column(25, z);
  }
  s.Walls(7, 3, 6, 21, 14, 12, M("Sandstone"));  // the inner hall
  s.Hollow(14, 3, 6, 14, 7, 6);
  s.Box(14, 3, 9, 14, 6, 9, M("Gold Block"));  // the statue
  s.Box(3, 15, 3, 25, 16, 15, M("Marble"));    // entablature
  // Replaces the upper marble layer along the front and back edges, so it has to follow the
  // entablature.
  s.Box(3, 16, 3, 25, 16, 3, M("Gold Block"));
  s.Box(3, 16, 15, 25, 16, 15, M("Gold Block"));
  // Pediment: a low gable along x.
  for (int k = 0; k < 5; ++k) s.Box(3 + k, 17 + k, 3, 25 - k, 17 + k, 15, M(k == 4 ? "Quartz" : "Terracotta"));
  return s;
}

Shape FerrisWheel() {
  Shape s(35, 38, 9);
  const double cx = 17, cy = 20;
  const double r = 15;
  // The rim and spokes in the plane z = 2 and z = 6, with cabins hanging between them.
  for (int z : {2, 6}) {
    for (int y = 0; y < 38; ++y)
      for (int x = 0; x < 35; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        if (d <= r && d > r - 1.1) s.Set(x, y, z, M("White Wool"));
      }
    for (int i = 0; i < 12; ++i) {
      const double a = i * 3.14159265 / 6;
      // Half-cell steps keep rounding from leaving holes in slanted spokes. Hitting the same cell
      // twice changes nothing.
      for (double t = 0; t <= r; t += 0.5)
        s.Set(int(std::lround(cx + t * std::cos(a))), int(std::lround(cy + t * std::sin(a))), z, M("Iron Block"));
    }
  }
  s.Box(17, 20, 1, 17, 20, 7, M("Gray Concrete"));  // axle
  for (int i = 0; i < 12; ++i) {
    // The extra 15 degrees hangs each cabin midway between two spokes.
    const double a = i * 3.14159265 / 6 + 3.14159265 / 12;
    const int x = int(std::lround(cx + r * std::cos(a))), y = int(std::lround(cy + r * std::sin(a)));
    const char* colour = i % 3 == 0 ? "Red Wool" : i % 3 == 1 ? "Blue Wool" : "Yellow Wool";
    // The cabin is three cells wide and two high, fills z = 3 to 5 between the two rims, and hangs
    // below its rim point from the single cell that follows.
    s.Box(x - 1, y - 3, 3, x + 1, y - 2, 5, M(colour));
    s.Box(x, y - 1, 4, x, y - 1, 4, M("Iron Block"));
  }
  // A-frame legs at both sides.
  for (int z : {0, 8})
    for (int y = 0; y <= 20; ++y) {
      // Integer division moves the legs in by one cell for every two rows: they stand at x = 7 and
      // 27 on the ground and meet the axle at x = 17 when y is 20.
      const int spread = (20 - y) / 2;
      s.Set(17 - spread, y, z, M("Gray Concrete"));
      s.Set(17 + spread, y, z, M("Gray Concrete"));
    }
  for (int z = 0; z <= 8; ++z) s.Set(17, 20, z, M("Gray Concrete"));
  // Drawn last, so the base replaces the feet of the legs in layer 0.
  s.Box(5, 0, 0, 29, 0, 8, M("Stone Bricks"));
  return s;
}

Shape Pyramid() {
  Shape s(41, 22, 41);
  // Each layer is one cell smaller on all sides, from 41 cells wide down to the single gold cell
  // at layer 20.
  for (int layer = 0; layer <= 20; ++layer)
    s.Box(layer, layer, layer, 40 - layer, layer, 40 - layer, M(layer == 20 ? "Gold Block" : "Sandstone"));
  // The outer face recedes with height, so the cut is six cells deep at y = 1 and three at y = 4.
  s.Hollow(19, 1, 0, 21, 4, 6);  // the entrance passage
  s.Box(19, 5, 0, 21, 5, 1, M("Stone Bricks"));
  return s;
}


// ---------------------------------------------------------------------------------------------
// Enemy parts: sixteenth-block voxels in the creatures' own colours (the game tints one block
// with them), each part a box hung at its joint by the enemy content.

const std::vector<Material>& CreaturePalette() {
  // All entries name the same block, so only the colour tells them apart. The order has to match
  // the names listed in C.
  static const std::vector<Material> palette = {
      {"White Wool", {96, 148, 84, 255}},   // zombie skin
      {"White Wool", {58, 98, 60, 255}},    // zombie skin, shade
      {"White Wool", {70, 90, 140, 255}},   // torn shirt
      {"White Wool", {60, 50, 40, 255}},    // trousers
      {"White Wool", {20, 20, 20, 255}},    // eyes, mouth
      {"White Wool", {200, 40, 30, 255}},   // glowing eyes
      {"White Wool", {110, 72, 50, 255}},   // boar hide
      {"White Wool", {80, 50, 35, 255}},    // boar bristles
      {"White Wool", {235, 225, 200, 255}}, // tusks
      {"White Wool", {170, 110, 100, 255}}, // snout
  };
  return palette;
}

// Works like M, but its names stand in a list parallel to CreaturePalette: "skin" is 1 and "snout"
// is 10. A new colour must be added at the same position in both.
int C(const char* colour) {
  static const char* names[] = {"skin", "skin shade", "shirt", "trousers", "dark", "eyes",
                                "hide", "bristles", "tusk", "snout"};
  for (int i = 0; i < int(std::size(names)); ++i)
    if (std::string(names[i]) == colour) return i + 1;
  std::fprintf(stderr, "stonemere-modelgen: no creature colour %s\n", colour);
  std::exit(1);
}

Shape ZombieHead() {
  Shape s(8, 8, 8);
  s.Box(0, 0, 0, 7, 7, 7, C("skin"));
  s.Box(0, 6, 0, 7, 7, 7, C("skin shade"));  // matted hair on top
  // The face lies on the highest z layer, unlike the buildings, whose doors are on the low z side.
  s.Box(1, 4, 7, 2, 4, 7, C("eyes"));
  s.Box(5, 4, 7, 6, 4, 7, C("eyes"));
  s.Box(2, 1, 7, 5, 1, 7, C("dark"));         // the mouth
  return s;
}

Shape ZombieBody() {
  Shape s(8, 12, 4);
  s.Box(0, 0, 0, 7, 11, 3, C("shirt"));
  // Only the front layer is replaced, so the patches do not show from behind.
  s.Box(2, 0, 3, 3, 3, 3, C("skin"));  // skin through the torn shirt
  s.Box(5, 5, 3, 6, 6, 3, C("skin"));
  return s;
}

Shape ZombieArm() {
  Shape s(4, 12, 4);
  s.Box(0, 0, 0, 3, 11, 3, C("skin"));
  // The shoulder is the high end of the arm; the sleeve takes the top four of twelve rows.
  s.Box(0, 8, 0, 3, 11, 3, C("shirt"));  // the sleeve at the shoulder
  return s;
}

Shape ZombieLeg() {
  Shape s(4, 12, 4);
  s.Box(0, 0, 0, 3, 11, 3, C("trousers"));
  s.Box(0, 0, 0, 3, 1, 3, C("skin shade"));  // bare feet
  return s;
}

Shape BoarBody() {
  Shape s(10, 8, 14);
  s.Box(0, 0, 0, 9, 7, 13, C("hide"));
  // Recolours the middle of the top layer, so the ridge does not stand above the body.
  s.Box(3, 7, 0, 6, 7, 13, C("bristles"));  // the ridge along the back
  return s;
}

Shape BoarHead() {
  Shape s(8, 7, 7);
  // The hide stops at z = 5. The last layer holds only snout, eyes and tusks, which therefore
  // stick out from the head.
  s.Box(0, 0, 0, 7, 6, 5, C("hide"));
  s.Box(2, 0, 6, 5, 3, 6, C("snout"));
  s.Box(1, 4, 6, 1, 4, 6, C("eyes"));
  s.Box(6, 4, 6, 6, 4, 6, C("eyes"));
  s.Box(1, 0, 6, 1, 2, 6, C("tusk"));
  s.Box(6, 0, 6, 6, 2, 6, C("tusk"));
  return s;
}

Shape BoarLeg() {
  Shape s(3, 5, 3);
  s.Box(0, 0, 0, 2, 4, 2, C("hide"));
  s.Box(0, 0, 0, 2, 0, 2, C("dark"));  // hooves
  return s;
}

struct CreatureOutput {
  const char* File;
  Shape (*Make)();
};

// File is relative to the output folder. Make is a plain function pointer, so a model is built
// only when its turn comes.
struct Output {
  const char* File;
  Shape (*Make)();
};

}  // namespace

constexpr const char* Usage =
    "Usage: stonemere-modelgen [OUTPUT_FOLDER]\n"
    "  writes the shop's building models and the enemies' parts (enemies/) as MagicaVoxel\n"
    "  files into OUTPUT_FOLDER\n"
    "  (default: the game's content/models)\n";

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const std::string argument = argc > 1 ? argv[1] : "";
  if (argument == "--help" || argument == "-h") {
    std::fputs(Usage, stdout);
    return 0;
  }
  // An option it does not know is not a folder to fill.
  if (argument.starts_with("-")) {
    std::fprintf(stderr, "stonemere-modelgen: unknown option %s\n%s", argument.c_str(), Usage);
    return 2;
  }
  const std::filesystem::path folder = argc > 1 ? std::filesystem::path(argument) : ContentFolder::File("models");
  const Output outputs[] = {
      {"well.vox", Well},           {"market_stall.vox", MarketStall}, {"cottage.vox", Cottage},
      {"fountain.vox", Fountain},   {"windmill.vox", Windmill},        {"carousel.vox", Carousel},
      {"lighthouse.vox", Lighthouse}, {"town_house.vox", TownHouse},   {"castle_tower.vox", CastleTower},
      {"pagoda.vox", Pagoda},       {"temple.vox", Temple},            {"ferris_wheel.vox", FerrisWheel},
      {"pyramid.vox", Pyramid},
  };
  // Saves one shape and prints its size and cell count. On false, main stops with exit code 1, and
  // the files written before that stay.
  const auto write = [&folder](const char* file, const Shape& shape, const std::vector<Material>& palette) {
    std::string error;
    if (!VoxFile::Save(folder / file, shape.ToVox(palette), error)) {
      std::fprintf(stderr, "stonemere-modelgen: %s\n", error.c_str());
      return false;
    }
    std::printf("%-24s %3d x %3d x %3d  %6zu cells\n", file, shape.SizeX, shape.SizeY, shape.SizeZ, shape.CellCount());
    return true;
  };
  for (const Output& output : outputs)
    if (!write(output.File, output.Make(), Palette())) return 1;
  const CreatureOutput creatures[] = {
      {"enemies/zombie_head.vox", ZombieHead}, {"enemies/zombie_body.vox", ZombieBody},
      {"enemies/zombie_arm.vox", ZombieArm},   {"enemies/zombie_leg.vox", ZombieLeg},
      {"enemies/boar_body.vox", BoarBody},     {"enemies/boar_head.vox", BoarHead},
      {"enemies/boar_leg.vox", BoarLeg},
  };
  std::error_code made;
  // The creature files go into this subfolder, so it has to come before their loop. A folder that
  // already exists is not an error.
  std::filesystem::create_directories(folder / "enemies", made);
  for (const CreatureOutput& creature : creatures)
    if (!write(creature.File, creature.Make(), CreaturePalette())) return 1;
  return 0;
}
