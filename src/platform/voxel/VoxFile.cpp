/*
 * Reads and writes .vox data chunk by chunk. Parse checks the file header and MAIN, then walks
 * MAIN's children with one cursor and hands the content of each chunk it knows to a Read function,
 * which fills its part of the VoxModel. Each Read function gets a cursor limited to that content,
 * so a bad length inside one chunk cannot reach into the next. Serialize builds the same layout
 * with the Put helpers, and Load and Save connect both directions to AtomicFile.
 */
#include "platform/voxel/VoxFile.h"

#include <cstring>
#include <initializer_list>

#include "platform/engine/AtomicFile.h"

namespace Stonemere {

namespace {

// A bounds-checked cursor over a byte range; every read fails instead of running past.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
      : _bytes(bytes), _pos(begin), _end(end) {}
  // Compares with the bytes left instead of computing _pos + n, which could wrap for a huge n. The
  // subtraction cannot wrap, because _pos never passes _end.
  bool Has(std::size_t n) const { return n <= _end - _pos; }
  std::size_t Pos() const { return _pos; }
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    _pos += n;
    return true;
  }
  bool U8(std::uint8_t& v) {
    if (!Has(1)) return false;
    v = _bytes[_pos++];
    return true;
  }
  bool I32(std::int32_t& v) {
    if (!Has(4)) return false;
    // Shifts put the bytes together low byte first whatever the host's byte order; the copy then
    // keeps the bit pattern, so FF FF FF FF reads as -1.
    const std::uint32_t u = std::uint32_t(_bytes[_pos]) | std::uint32_t(_bytes[_pos + 1]) << 8 |
                            std::uint32_t(_bytes[_pos + 2]) << 16 | std::uint32_t(_bytes[_pos + 3]) << 24;
    std::memcpy(&v, &u, 4);
    _pos += 4;
    return true;
  }
  bool Id(std::string& id) {
    if (!Has(4)) return false;
    id.assign(reinterpret_cast<const char*>(&_bytes[_pos]), 4);
    _pos += 4;
    return true;
  }
  bool String(std::string& s) {
    std::int32_t n = 0;
    // A negative length is refused before the cast, which would turn it into a huge unsigned one.
    if (!I32(n) || n < 0 || !Has(std::size_t(n))) return false;
    s.assign(reinterpret_cast<const char*>(&_bytes[_pos]), std::size_t(n));
    _pos += std::size_t(n);
    return true;
  }

 private:
  std::span<const std::uint8_t> _bytes;
  std::size_t _pos, _end;
};

// Offsets count from the start of the whole file, not of the parent chunk. A chunk's children
// begin at ContentEnd, and its next sibling begins at ChildrenEnd.
struct ChunkHeader {
  std::string Id;
  std::size_t ContentBegin = 0, ContentEnd = 0, ChildrenEnd = 0;
};

// Leaves the cursor at the first content byte, so the caller has to step over content and children
// itself. A header at offset 20 with 12 content bytes and no children gives ContentBegin 32 and
// both ends 44.
bool ReadChunkHeader(ByteReader& r, ChunkHeader& h, std::string& error) {
  std::int32_t content = 0, children = 0;
  if (!r.Id(h.Id) || !r.I32(content) || !r.I32(children)) {
    error = "truncated chunk header";
    return false;
  }
  // The sum is made in size_t because two large int32 lengths would overflow when added as signed
  // values.
  if (content < 0 || children < 0 || !r.Has(std::size_t(content) + std::size_t(children))) {
    error = "chunk \"" + h.Id + "\" is longer than the data that holds it";
    return false;
  }
  h.ContentBegin = r.Pos();
  h.ContentEnd = h.ContentBegin + std::size_t(content);
  h.ChildrenEnd = h.ContentEnd + std::size_t(children);
  return true;
}

// The Read functions take their cursor by value: however much they consume, Parse moves on by the
// lengths in the chunk header.
bool ReadSize(ByteReader r, VoxModel& out, std::string& error) {
  std::int32_t x = 0, y = 0, z = 0;
  if (!r.I32(x) || !r.I32(y) || !r.I32(z)) {
    error = "SIZE chunk is too short";
    return false;
  }
  // Voxel coordinates are single bytes, 0..255, so no axis can use more than 256 cells.
  if (x < 1 || y < 1 || z < 1 || x > 256 || y > 256 || z > 256) {
    error = "model size " + std::to_string(x) + " x " + std::to_string(y) + " x " + std::to_string(z) +
            " is outside 1..256";
    return false;
  }
  out.SizeX = x;
  out.SizeY = y;
  out.SizeZ = z;
  return true;
}

bool ReadVoxels(ByteReader r, VoxModel& out, std::string& error) {
  std::int32_t n = 0;
  // Checking the count against the content first keeps a corrupt one from reserving a huge vector,
  // and it is why the U8 results in the loop need no test.
  if (!r.I32(n) || n < 0 || !r.Has(std::size_t(n) * 4)) {
    error = "XYZI chunk holds fewer voxels than it declares";
    return false;
  }
  out.Voxels.reserve(std::size_t(n));
  for (std::int32_t i = 0; i < n; ++i) {
    VoxModel::Voxel v{};
    r.U8(v.X);
    r.U8(v.Y);
    r.U8(v.Z);
    r.U8(v.ColorIndex);
    // Compares with the size already in out, so ReadSize must have run on the same model before.
    if (v.X >= out.SizeX || v.Y >= out.SizeY || v.Z >= out.SizeZ) {
      error = "voxel " + std::to_string(i) + " lies outside the model size";
      return false;
    }
    // Index 0 means empty, so such voxels are dropped and Voxels may end up shorter than the
    // declared count.
    if (v.ColorIndex != 0) out.Voxels.push_back(v);
  }
  return true;
}

bool ReadPalette(ByteReader r, VoxModel& out, std::string& error) {
  // All 256 entries must be present although the last is never read: it would belong to index 256,
  // which Palette does not have.
  if (!r.Has(256 * 4)) {
    error = "RGBA chunk is too short";
    return false;
  }
  // Entry k of the chunk is the colour of palette index k + 1.
  for (int i = 0; i < 255; ++i) {
    Color32 c;
    r.U8(c.r);
    r.U8(c.g);
    r.U8(c.b);
    r.U8(c.a);
    out.Palette[std::size_t(i + 1)] = c;
  }
  return true;
}

// Key and value are read for every pair, wanted or not, since that is what moves the cursor to the
// next pair. An exaggerated pair count fails at the first string that is missing.
bool ReadMaterial(ByteReader r, VoxModel& out, std::string& error) {
  std::int32_t id = 0, pairs = 0;
  if (!r.I32(id) || !r.I32(pairs) || pairs < 0) {
    error = "MATL chunk is malformed";
    return false;
  }
  for (std::int32_t i = 0; i < pairs; ++i) {
    std::string key, value;
    if (!r.String(key) || !r.String(value)) {
      error = "MATL chunk is malformed";
      return false;
    }
    // An id outside 1..255 has no palette index to name, so it is passed over without failing the
    // file.
    if (key == "_block" && id >= 1 && id <= 255) out.BlockNames[std::size_t(id)] = value;
  }
  return true;
}

void DefaultPalette(VoxModel& out) {
  // Files without a palette chunk: a plain grey ramp keeps every index visible.
  for (int i = 1; i < 256; ++i) out.Palette[std::size_t(i)] = Color32{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255};
}

// Writes the low byte first, the reverse of ByteReader::I32: 150 becomes 96 00 00 00 in hex.
void PutI32(std::vector<std::uint8_t>& b, std::int32_t v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(u >> (8 * i)));
}
void PutId(std::vector<std::uint8_t>& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(id[i]));
}
void PutBytes(std::vector<std::uint8_t>& b, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t x : bytes) b.push_back(x);
}
// The children length is always 0 here; MAIN, the one chunk with children, gets its header
// directly in Serialize.
void PutChunk(std::vector<std::uint8_t>& b, const char* id, const std::vector<std::uint8_t>& content) {
  PutId(b, id);
  PutI32(b, std::int32_t(content.size()));
  PutI32(b, 0);
  for (std::uint8_t x : content) b.push_back(x);
}
void PutString(std::vector<std::uint8_t>& b, const std::string& s) {
  PutI32(b, std::int32_t(s.size()));
  for (char ch : s) b.push_back(std::uint8_t(ch));
}

}  // namespace

bool VoxFile::Parse(std::span<const std::uint8_t> bytes, VoxModel& out, std::string& error) {
  // Clears what an earlier call left. After a failure out holds whatever was read up to that
  // point, so callers should use it only when the result is true.
  out = VoxModel{};
  ByteReader r(bytes, 0, bytes.size());
  std::string magic;
  std::int32_t version = 0;
  if (!r.Id(magic) || magic != "VOX " || !r.I32(version)) {
    error = "not a MagicaVoxel file (no \"VOX \" header)";
    return false;
  }
  ChunkHeader main;
  if (!ReadChunkHeader(r, main, error)) return false;
  if (main.Id != "MAIN") {
    error = "the first chunk is \"" + main.Id + "\", not MAIN";
    return false;
  }
  ByteReader children(bytes, main.ContentEnd, main.ChildrenEnd);
  bool haveSize = false, haveVoxels = false, havePalette = false;
  // Even one leftover byte enters the loop, so a tail too short for a 12-byte header is reported
  // as truncated instead of ignored.
  while (children.Has(1)) {
    ChunkHeader h;
    if (!ReadChunkHeader(children, h, error)) return false;
    ByteReader content(bytes, h.ContentBegin, h.ContentEnd);
    // Only the first SIZE and the first XYZI after it count. Later ones match no branch and are
    // skipped like chunks with an unknown id, which leaves the first model of a scene.
    if (h.Id == "SIZE" && !haveSize) {
      if (!ReadSize(content, out, error)) return false;
      haveSize = true;
    } else if (h.Id == "XYZI" && haveSize && !haveVoxels) {
      if (!ReadVoxels(content, out, error)) return false;
      haveVoxels = true;
    } else if (h.Id == "RGBA") {
      if (!ReadPalette(content, out, error)) return false;
      havePalette = true;
    } else if (h.Id == "MATL") {
      if (!ReadMaterial(content, out, error)) return false;
    }
    // Steps over content and nested children alike. It cannot fail, because ReadChunkHeader has
    // already checked that both fit.
    children.Skip(h.ChildrenEnd - h.ContentBegin);
  }
  if (!haveSize || !haveVoxels) {
    error = "the file holds no model (SIZE and XYZI chunks)";
    return false;
  }
  // Decided only after the loop, since the RGBA chunk may come after the voxels.
  if (!havePalette) DefaultPalette(out);
  return true;
}

bool VoxFile::Load(const std::filesystem::path& file, VoxModel& out, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!Parse({data, text.size()}, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> VoxFile::Serialize(const VoxModel& model) {
  // The children are built first because MAIN's header, written ahead of them, needs their total
  // length in bytes.
  std::vector<std::uint8_t> children;
  std::vector<std::uint8_t> c;
  PutI32(c, model.SizeX);
  PutI32(c, model.SizeY);
  PutI32(c, model.SizeZ);
  PutChunk(children, "SIZE", c);
  c.clear();
  PutI32(c, std::int32_t(model.Voxels.size()));
  for (const VoxModel::Voxel& v : model.Voxels) PutBytes(c, {v.X, v.Y, v.Z, v.ColorIndex});
  PutChunk(children, "XYZI", c);
  c.clear();
  // ReadPalette expects 256 entries, so the 255 usable colours are followed by one zero entry.
  for (int i = 1; i <= 256; ++i) {
    const Color32 col = i < 256 ? model.Palette[std::size_t(i)] : Color32{0, 0, 0, 0};
    PutBytes(c, {col.r, col.g, col.b, col.a});
  }
  PutChunk(children, "RGBA", c);
  for (int i = 1; i < 256; ++i) {
    if (model.BlockNames[std::size_t(i)].empty()) continue;
    c.clear();
    PutI32(c, i);
    PutI32(c, 1);
    PutString(c, "_block");
    PutString(c, model.BlockNames[std::size_t(i)]);
    PutChunk(children, "MATL", c);
  }
  std::vector<std::uint8_t> out;
  PutId(out, "VOX ");
  PutI32(out, 150);
  PutId(out, "MAIN");
  PutI32(out, 0);
  PutI32(out, std::int32_t(children.size()));
  for (std::uint8_t x : children) out.push_back(x);
  return out;
}

bool VoxFile::Save(const std::filesystem::path& file, const VoxModel& model, std::string& error) {
  const std::vector<std::uint8_t> bytes = Serialize(model);
  return AtomicFile::Write(file, bytes.data(), bytes.size(), error);
}

}  // namespace Stonemere
