#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/WriteFailure.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// Where the chunks the player changed are kept between runs: one blob per chunk position.
// A save is one transaction: BeginSave, SaveChunk for each chunk, EndSave (or AbortSave).
class WorldStore {
 public:
  virtual ~WorldStore() = default;

  virtual bool BeginSave(std::string& error) = 0;
  virtual bool SaveChunk(Vector3Int coord, int formatVersion, std::span<const std::uint8_t> blob,
                         std::string& error) = 0;
  virtual bool EndSave(std::string& error) = 0;
  virtual void AbortSave() = 0;

  // False with an empty error when the chunk is not stored; false with a message when it
  // cannot be read.
  virtual bool LoadChunk(Vector3Int coord, int& formatVersion, std::vector<std::uint8_t>& blob,
                         std::string& error) = 0;
  virtual bool DeleteChunk(Vector3Int coord, std::string& error) = 0;
  virtual std::vector<Vector3Int> ListChunks(std::string& error) = 0;
  // Why the last call that failed could not write (a full disk, a read-only folder, a busy file).
  virtual WriteFailure LastFailure() const { return WriteFailure::Other; }
};

}  // namespace Stonemere
