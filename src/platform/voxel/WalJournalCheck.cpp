/*
 * Reads the whole journal into memory and walks it frame by frame, carrying one checksum from the
 * file header through each frame, so a frame matches only when everything before it is intact.
 * After the first frame that fails, the checksum is no longer used. The walk then looks only for a
 * commit frame carrying the header's salts.
 */
#include "platform/voxel/WalJournalCheck.h"

#include <cstdint>
#include <string>

#include "platform/engine/AtomicFile.h"

namespace Stonemere {

namespace {

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t FrameHeaderSize = 24;
constexpr std::uint32_t Magic = 0x377f0682;

std::uint32_t BigEndian(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// SQLite's running checksum over 8-byte steps; the words are big-endian when the magic's low bit is set.
struct Checksum {
  std::uint32_t S0 = 0, S1 = 0;
  bool BigWords = true;
  void Add(const unsigned char* p, std::size_t size) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      const std::uint32_t x0 = Word(p + i), x1 = Word(p + i + 4);
      // Order matters: S1 takes in the S0 just updated. From zero, the words 1 and 2 give S0 = 1
      // and S1 = 3. Unsigned overflow wraps, as the format expects.
      S0 += x0 + S1;
      S1 += x1 + S0;
    }
  }
  std::uint32_t Word(const unsigned char* p) const {
    return BigWords ? BigEndian(p)
                    : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]);
  }
  // The stored sums are big-endian whatever BigWords says.
  bool Matches(const unsigned char* p) const { return BigEndian(p) == S0 && BigEndian(p + 4) == S1; }
};

}  // namespace

bool WalJournalCheck::DropsCommits(const std::filesystem::path& wal) {
  std::string bytes, error;
  std::error_code ec;
  if (!std::filesystem::exists(wal, ec) || !AtomicFile::Read(wal, bytes, error)) return false;
  // No room for a frame means nothing to drop, and the header reads below stay in bounds.
  if (bytes.size() <= HeaderSize) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::uint32_t magic = BigEndian(data);
  const std::uint32_t pageSize = BigEndian(data + 8);
  Checksum sum;
  sum.BigWords = (magic & 1) != 0;
  sum.Add(data, 24);
  const bool headerSound = (magic & ~1u) == Magic && pageSize >= 512 && pageSize <= 65536 &&
                           (pageSize & (pageSize - 1)) == 0 && sum.Matches(data + 24);
  // A journal SQLite cannot read at all is thrown away whole, with whatever it held.
  if (!headerSound) return true;
  const std::size_t frameSize = FrameHeaderSize + pageSize;
  bool reading = true;
  // A partial last frame is left out. With 4096-byte pages a frame takes 4120 bytes.
  for (std::size_t at = HeaderSize; at + frameSize <= bytes.size(); at += frameSize) {
    const unsigned char* frame = data + at;
    const bool current = BigEndian(frame + 8) == BigEndian(data + 16) && BigEndian(frame + 12) == BigEndian(data + 20);
    const bool commit = BigEndian(frame + 4) != 0;
    if (reading) {
      sum.Add(frame, 8);
      sum.Add(frame + FrameHeaderSize, pageSize);
      // The frame that fails here is not itself tested for a commit, so a damaged last frame alone
      // returns false.
      reading = current && sum.Matches(frame + 16);
    } else if (current && commit) {
      return true;
    }
  }
  return false;
}

}  // namespace Stonemere
