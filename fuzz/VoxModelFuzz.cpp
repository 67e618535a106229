// MagicaVoxel model files, and the model template built from one.
#include <cstdint>
#include <span>
#include <string>

#include "platform/voxel/BlockTypeList.h"
#include "platform/voxel/ModelTemplate.h"
#include "platform/voxel/VoxFile.h"
#include "support/FuzzSupport.h"

using namespace Stonemere;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::QuietLog();
  VoxModel model;
  std::string error;
  if (!VoxFile::Parse(std::span(data, size), model, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& voxel : model.Voxels) {
    // Sizes are exclusive bounds: in a model 4 wide, X may be 0 to 3.
    if (voxel.X >= model.SizeX || voxel.Y >= model.SizeY || voxel.Z >= model.SizeZ) __builtin_trap();
  }
  // What was read writes back and reads the same.
  VoxModel again;
  if (!VoxFile::Parse(VoxFile::Serialize(model), again, error)) __builtin_trap();
  // The second comparison covers the three sizes and the number of voxels, not each voxel's place
  // or colour.
  if (again.SizeX != model.SizeX || again.SizeY != model.SizeY || again.SizeZ != model.SizeZ ||
      again.Voxels.size() != model.Voxels.size())
    __builtin_trap();
  static const BlockTypeList types = [] {
    BlockTypeList list;
    std::string loadError;
    if (!list.LoadText(R"({"Blocks":[{"Name":"Stone","Ghost":true},{"Name":"Glass"}]})", "blocks", loadError))
      __builtin_trap();
    return list;
  }();
  ModelTemplate built;
  // The parity of the input's length picks the flag, so both settings are tried without taking a
  // byte from the model. A refusal here ends the run normally, its message unchecked.
  if (ModelTemplate::FromVox(model, types, size % 2 == 0, "Stone", built, error)) {
    for (const auto& cell : built.Cells) {
      // The index counts cells of the whole box: sizes 2, 3 and 4 allow 0 to 23.
      if (!types.IsValid(cell.Type) || cell.voxelIndex < 0 ||
          cell.voxelIndex >= built.sizeX * built.sizeY * built.sizeZ)
        __builtin_trap();
    }
  }
  return 0;
}
