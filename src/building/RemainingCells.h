#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Stonemere {

class ModelTemplate;

// The cells of one building that are neither built nor laid out yet, in their stored order, with
// an index from a cell's place in the model to its entry. Taking the neighbours of a filled cell
// then looks at the 27 places around it instead of scanning the whole list, so it costs the same
// for a hut as for a castle.
//
// Only the loaded copy of the model's geometry is read after Load: the automatic builder's worker
// works on this object alone while the main thread leaves it be.
class RemainingCells {
 public:
  // Takes the model's sizes and cell places and the stored list (cell indices, in order). A cell
  // listed again, or an index the model has no cell for (a damaged save), is left out: handing
  // one cell out twice would lay it out twice. Returns how many entries were left out.
  int Load(const ModelTemplate& model, const std::vector<std::int32_t>& list);

  // Moves every listed cell whose place is less than 2 cells from the centre's (the centre
  // itself and its 26 neighbours) into `selected`, in list order. When none is there, the first
  // listed cell moves instead. `selected` is cleared first. The centre is a voxel index of the
  // model; one outside the model is decomposed the same way, with truncating division.
  void TakeNeighboursOf(std::int32_t centreVoxel, std::vector<std::int32_t>& selected);

  // The list as it stands, in order.
  std::vector<std::int32_t> Export() const;
  bool Empty() const { return _count == 0; }
  std::size_t Size() const { return _count; }

 private:
  void Unlink(std::int32_t slot);
  void CollectAt(int x, int y, int z, std::vector<std::int32_t>& slots) const;

  static constexpr std::int32_t None = -1;
  int _sizeX = 0, _sizeY = 0, _sizeZ = 0;
  // Per entry (slot), in the loaded order: the cell index, the neighbours in the list, whether
  // it is still listed and the next entry at the same place of the model.
  std::vector<std::int32_t> _cell, _previous, _next, _nextAtVoxel;
  std::vector<std::uint8_t> _listed;
  // Per voxel index of the model: the first entry at that place.
  std::vector<std::int32_t> _firstAtVoxel;
  std::int32_t _head = None;
  std::size_t _count = 0;
  std::vector<std::int32_t> _slots;  // scratch, kept to avoid an allocation per request
};

}  // namespace Stonemere
