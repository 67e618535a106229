#include "platform/voxel/BlockTypeList.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonNumberFits.h"
#include "platform/engine/JsonNesting.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

struct PendingLinks {
  std::string Replacement, Promotion, UpsideDown, Drop;
};

// Thrown only inside this file, turned into the caller's error message.
struct BlockFileError {
  std::string Text;
};

[[noreturn]] void Fail(const std::string& text) { throw BlockFileError{text}; }

Color32 ReadColor(const Json& value, const char* field) {
  if (!value.is_array() || value.size() < 3 || value.size() > 4)
    Fail(std::string(field) + " must be an array of 3 or 4 numbers 0..255");
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number_integer() || value[i].get<std::int64_t>() < 0 || value[i].get<std::int64_t>() > 255)
      Fail(std::string(field) + " must be an array of 3 or 4 numbers 0..255");
    c[i] = std::uint8_t(value[i].get<int>());
  }
  return {c[0], c[1], c[2], c[3]};
}

template <class T>
T Read(const Json& entry, const char* field, T fallback) {
  const auto it = entry.find(field);
  if (it == entry.end()) return fallback;
  // 1e10 for a whole number is refused: converting it would be undefined.
  if (!JsonNumberFits<T>(*it)) Fail(std::string("field ") + field + " is out of range");
  try {
    return it->get<T>();
  } catch (const Json::exception&) {
    Fail(std::string("field ") + field + " has the wrong type");
  }
}

RenderKind ReadKind(const Json& entry) {
  const std::string kind = Read<std::string>(entry, "Render", "Cube");
  if (kind == "Cube") return RenderKind::Cube;
  if (kind == "Cross") return RenderKind::Cross;
  if (kind == "Water") return RenderKind::Water;
  if (kind == "None") return RenderKind::None;
  Fail("Render must be Cube, Cross, Water or None, not \"" + kind + "\"");
}

// "Textures": {"All": t} or any of Top, Bottom, Side, North, South, East, West.
void ReadTextures(const Json& entry, BlockType& type) {
  const auto it = entry.find("Textures");
  if (it == entry.end()) return;
  if (it->is_string()) {
    type.Textures.fill(it->get<std::string>());
    return;
  }
  if (!it->is_object()) Fail("Textures must be a name or an object of face names");
  auto face = [&](const char* key, std::initializer_list<BlockFace> faces) {
    const auto f = it->find(key);
    if (f == it->end()) return;
    if (!f->is_string()) Fail(std::string("Textures.") + key + " must be a name");
    for (BlockFace bf : faces) type.Textures[std::size_t(bf)] = f->get<std::string>();
  };
  face("All", {BlockFace::Top, BlockFace::Bottom, BlockFace::North, BlockFace::South, BlockFace::East,
               BlockFace::West});
  face("Side", {BlockFace::North, BlockFace::South, BlockFace::East, BlockFace::West});
  face("Top", {BlockFace::Top});
  face("Bottom", {BlockFace::Bottom});
  face("North", {BlockFace::North});
  face("South", {BlockFace::South});
  face("East", {BlockFace::East});
  face("West", {BlockFace::West});
}

void ReadSounds(const Json& entry, BlockType& type) {
  const auto it = entry.find("Sounds");
  if (it == entry.end()) return;
  if (!it->is_object()) Fail("Sounds must be an object");
  type.FootfallSound = Read<std::string>(*it, "Footfall", "");
  type.JumpSound = Read<std::string>(*it, "Jump", "");
  type.LandingSound = Read<std::string>(*it, "Landing", "");
  type.PlaceSound = Read<std::string>(*it, "Place", "");
  type.BreakSound = Read<std::string>(*it, "Break", "");
}

BlockType ReadType(const Json& entry, PendingLinks& links) {
  if (!entry.is_object()) Fail("must be an object");
  BlockType type;
  type.Name = Read<std::string>(entry, "Name", "");
  if (type.Name.empty()) Fail("has no Name");
  type.Kind = ReadKind(entry);
  const int opacity = Read<int>(entry, "Opacity", type.Kind == RenderKind::Cube ? 15 : 0);
  if (opacity < 0 || opacity > 15) Fail("Opacity must be 0..15");
  type.Opacity = std::uint8_t(opacity);
  type.Solid = Read<bool>(entry, "Solid", type.Kind == RenderKind::Cube);
  type.Translucent = Read<bool>(entry, "Translucent", false);
  type.Layer = Read<int>(entry, "Layer", 0);
  if (type.Layer < 0 || type.Layer > 31) Fail("Layer must be 0..31");
  ReadTextures(entry, type);
  if (entry.contains("Color")) type.BaseColor = ReadColor(entry["Color"], "Color");
  if (entry.contains("Tint")) type.Tint = ReadColor(entry["Tint"], "Tint");
  if (entry.contains("DiveColor")) type.DiveColor = ReadColor(entry["DiveColor"], "DiveColor");
  type.ForAutoBuilding = Read<bool>(entry, "ForAutoBuilding", false);
  type.IsBedrock = Read<bool>(entry, "IsBedrock", false);
  type.IsVegetation = Read<bool>(entry, "IsVegetation", type.Kind == RenderKind::Cross);
  type.AllowUpsideDown = Read<bool>(entry, "AllowUpsideDown", false);
  type.IsUpsideDown = Read<bool>(entry, "IsUpsideDown", false);
  type.IsWater = type.Kind == RenderKind::Water;
  const int waterHeight = Read<int>(entry, "WaterHeight", type.IsWater ? 15 : 0);
  if (waterHeight < 0 || waterHeight > 15) Fail("WaterHeight must be 0..15");
  type.WaterHeight = std::uint8_t(waterHeight);
  ReadSounds(entry, type);
  type.Resistance = Read<float>(entry, "Resistance", 1.0f);
  if (type.Resistance < 0.0f) Fail("Resistance must not be negative");
  links.Replacement = Read<std::string>(entry, "ReplacementType", "");
  links.Promotion = Read<std::string>(entry, "PromotionType", "");
  links.UpsideDown = Read<std::string>(entry, "UpsideDownVariant", "");
  links.Drop = Read<std::string>(entry, "Drops", "");
  return type;
}

// A building block with "Ghost": true gets its see-through stand-in "<Name> Trans", which
// becomes the real block when the player fills it.
BlockType MakeGhost(const BlockType& real, PendingLinks& links) {
  BlockType ghost = real;
  ghost.Name = real.Name + " Trans";
  ghost.ForAutoBuilding = true;
  ghost.Translucent = true;
  ghost.Solid = false;
  ghost.Opacity = 0;
  ghost.PromotionType = BlockType::None;
  ghost.UpsideDownVariant = BlockType::None;
  ghost.AllowUpsideDown = false;
  ghost.DropType = BlockType::None;
  links = PendingLinks{real.Name, "", "", ""};
  return ghost;
}

BlockType Reserved(const char* name) {
  BlockType t;
  t.Name = name;
  t.Kind = RenderKind::None;
  t.Opacity = 0;
  t.Solid = false;
  t.Resistance = 0.0f;
  return t;
}

}  // namespace

BlockTypeList::BlockTypeList() { Reset(); }

void BlockTypeList::Reset() {
  _types.clear();
  _byName.clear();
  Add(Reserved("Empty"));
  Add(Reserved("Reserved"));
  Add(Reserved("Hole"));
}

int BlockTypeList::Add(BlockType type) {
  if (const auto it = _byName.find(type.Name); it != _byName.end()) return it->second;
  type.Index = int(_types.size());
  _byName.emplace(type.Name, type.Index);
  _types.push_back(std::move(type));
  return _types.back().Index;
}

int BlockTypeList::Find(std::string_view name) const {
  const auto it = _byName.find(std::string(name));
  return it == _byName.end() ? BlockType::None : it->second;
}

const BlockType* BlockTypeList::FindType(std::string_view name) const {
  const int i = Find(name);
  return i < 0 ? nullptr : &_types[std::size_t(i)];
}

bool BlockTypeList::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return LoadText(text, file.string(), error);
}

bool BlockTypeList::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
  if (std::string problem; !JsonNesting::Check(text, problem)) {
    error = fileName + ": " + problem;
    return false;
  }
  Json root;
  try {
    root = Json::parse(text);
  } catch (const Json::exception& e) {
    error = fileName + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!root.is_object() || !root.contains("Blocks") || !root["Blocks"].is_array()) {
    error = fileName + ": expected an object with a \"Blocks\" array";
    return false;
  }
  BlockTypeList loaded;
  std::vector<PendingLinks> links(static_cast<std::size_t>(FirstContentIndex));
  std::size_t entryNumber = 0;
  std::string where;
  try {
    for (const Json& entry : root["Blocks"]) {
      where = "block " + std::to_string(entryNumber);
      PendingLinks pending;
      BlockType type = ReadType(entry, pending);
      where += " (\"" + type.Name + "\")";
      if (loaded.Find(type.Name) != BlockType::None) Fail("the name is used twice");
      const bool ghost = Read<bool>(entry, "Ghost", false);
      loaded.Add(type);
      links.push_back(pending);
      if (ghost) {
        PendingLinks ghostLinks;
        BlockType g = MakeGhost(type, ghostLinks);
        if (loaded.Find(g.Name) != BlockType::None) Fail("its ghost \"" + g.Name + "\" is already defined");
        loaded.Add(std::move(g));
        links.push_back(ghostLinks);
      }
      ++entryNumber;
    }
    for (std::size_t i = FirstContentIndex; i < loaded._types.size(); ++i) {
      BlockType& t = loaded._types[i];
      where = "block \"" + t.Name + "\"";
      auto resolve = [&](const std::string& name, const char* field) {
        if (name.empty()) return BlockType::None;
        const int index = loaded.Find(name);
        if (index < FirstContentIndex) Fail(std::string(field) + " names an unknown block \"" + name + "\"");
        return index;
      };
      t.ReplacementType = resolve(links[i].Replacement, "ReplacementType");
      t.PromotionType = resolve(links[i].Promotion, "PromotionType");
      t.UpsideDownVariant = resolve(links[i].UpsideDown, "UpsideDownVariant");
      t.DropType = resolve(links[i].Drop, "Drops");
      if (t.ForAutoBuilding && t.ReplacementType == BlockType::None) Fail("is a ghost without a ReplacementType");
    }
  } catch (const BlockFileError& e) {
    error = fileName + ": " + where + ": " + e.Text;
    return false;
  }
  *this = std::move(loaded);
  return true;
}

}  // namespace Stonemere
