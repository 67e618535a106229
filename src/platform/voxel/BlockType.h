#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/math/Color.h"

namespace Stonemere {

// How the renderer draws a block: nothing (empty, hole), a cube, two crossed quads
// (grass tufts, flowers), or a water volume whose height follows the voxel's water level.
enum class RenderKind : std::uint8_t { None, Cube, Cross, Water };

// Faces in the order the textures are listed: +Y, -Y, +Z, -Z, +X, -X.
enum class BlockFace : std::uint8_t { Top, Bottom, North, South, East, West };

// A kind of block. The world keeps them in one list; a voxel's type index points into it.
// Links to other types are indices into the same list, -1 when unset.
struct BlockType {
  static constexpr int None = -1;

  std::string Name;
  int Index = 0;

  RenderKind Kind = RenderKind::Cube;
  std::uint8_t Opacity = 15;        // 0 light passes .. 15 fully opaque
  bool Solid = true;                // blocks the character and physics bodies
  bool Translucent = false;         // drawn see-through (ghost blocks of a building in progress)
  int Layer = 0;                    // ray casts filter by 1 << Layer
  std::array<std::string, 6> Textures;  // per BlockFace; texture names of content/textures
  Color32 BaseColor{255, 255, 255, 255};  // face colour when a texture is missing

  // Building system.
  bool ForAutoBuilding = false;  // a ghost: becomes ReplacementType when the player fills it
  bool IsBedrock = false;
  bool IsVegetation = false;
  int ReplacementType = None;
  Color32 Tint{255, 255, 255, 255};  // colour of a block of this type placed by hand
  int PromotionType = None;          // what a second one stacked onto this one turns it into
  int UpsideDownVariant = None;
  bool AllowUpsideDown = false;
  bool IsUpsideDown = false;

  // Water.
  bool IsWater = false;
  std::uint8_t WaterHeight = 0;  // 0 .. 15: the water level a placed block of this type carries
  Color32 DiveColor{0, 0, 0, 0};  // underwater tint while the camera is inside this block

  // Sounds (ids of the sound table).
  std::string FootfallSound, JumpSound, LandingSound, PlaceSound, BreakSound;

  // Mining.
  float Resistance = 1.0f;  // damage points needed to break it; 0 breaks at the first hit
  int DropType = None;      // block type the world drops when it breaks

  bool IsCross() const { return Kind == RenderKind::Cross; }
  bool IsFullyOpaque() const { return Opacity >= 15; }
  const std::string& Texture(BlockFace face) const { return Textures[std::size_t(face)]; }
};

}  // namespace Stonemere
