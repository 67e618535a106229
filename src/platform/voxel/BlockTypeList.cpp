/*
 * Turns the JSON text of a blocks file into an indexed list of block types. LoadText works on a
 * separate list in two passes: the first adds the types, with a ghost where asked for, and keeps
 * their links as names; the second turns the names into indices, so an entry may refer to one
 * further down. Reading problems travel as JsonFields::Error up to LoadText, and the current list
 * is replaced only after both passes succeed. Types enter through Add, which keeps the name map
 * and the vector in step.
 */
#include "platform/voxel/BlockTypeList.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {

using Json = nlohmann::json;

// The links of one type as names, held until the types they point to have an index. An empty name
// means no link.
struct PendingLinks {
  std::string Replacement, Promotion, UpsideDown, Drop;
};

RenderKind ReadKind(const JsonFields& entry) {
  const std::string kind = entry.Get<std::string>("Render", "Cube");
  if (kind == "Cube") return RenderKind::Cube;
  if (kind == "Cross") return RenderKind::Cross;
  if (kind == "Water") return RenderKind::Water;
  if (kind == "None") return RenderKind::None;
  // No return follows, so this relies on Fail not coming back.
  entry.Fail("Render", "must be Cube, Cross, Water or None, not \"" + kind + "\"");
}

// "Textures": {"All": t} or any of Top, Bottom, Side, North, South, East, West.
void ReadTextures(const JsonFields& entry, BlockType& type) {
  if (!entry.Has("Textures")) return;
  // A plain string is accepted too and goes on all six faces.
  if (entry.Json()["Textures"].is_string()) {
    type.Textures.fill(entry.Need<std::string>("Textures"));
    return;
  }
  if (!entry.Json()["Textures"].is_object()) entry.Fail("Textures", "must be a name or an object of face names");
  const JsonFields textures = entry.Object("Textures");
  auto face = [&](const char* key, std::initializer_list<BlockFace> faces) {
    if (!textures.Has(key)) return;
    const std::string name = textures.Need<std::string>(key);
    for (BlockFace bf : faces) type.Textures[std::size_t(bf)] = name;
  };
  // The order is from general to particular, as later keys overwrite earlier ones: All "dirt",
  // Side "bark", North "door" leaves dirt on top and bottom, bark on three sides and door on the
  // north.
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

void ReadSounds(const JsonFields& entry, BlockType& type) {
  const JsonFields sounds = entry.Object("Sounds");
  type.FootfallSound = sounds.Get<std::string>("Footfall", "");
  type.JumpSound = sounds.Get<std::string>("Jump", "");
  type.LandingSound = sounds.Get<std::string>("Landing", "");
  type.PlaceSound = sounds.Get<std::string>("Place", "");
  type.BreakSound = sounds.Get<std::string>("Break", "");
}

BlockType ReadType(const JsonFields& entry, PendingLinks& links) {
  BlockType type;
  type.Name = entry.Get<std::string>("Name", "");
  if (type.Name.empty()) entry.Fail("Name", "is missing");
  // Read before the rest because other defaults depend on it: with nothing else given, a Cube is
  // solid with opacity 15, while a Cross is not solid, has opacity 0 and counts as vegetation.
  type.Kind = ReadKind(entry);
  type.Opacity = std::uint8_t(entry.Get<int>("Opacity", type.Kind == RenderKind::Cube ? 15 : 0, 0, 15));
  type.Solid = entry.Get<bool>("Solid", type.Kind == RenderKind::Cube);
  type.Translucent = entry.Get<bool>("Translucent", false);
  // Layer is used as 1 << Layer in a mask, so 31 is the highest bit a 32-bit mask has.
  type.Layer = entry.Get<int>("Layer", 0, 0, 31);
  ReadTextures(entry, type);
  type.BaseColor = entry.Get("Color", type.BaseColor);
  type.Tint = entry.Get("Tint", type.Tint);
  type.DiveColor = entry.Get("DiveColor", type.DiveColor);
  type.ForAutoBuilding = entry.Get<bool>("ForAutoBuilding", false);
  type.IsBedrock = entry.Get<bool>("IsBedrock", false);
  type.IsVegetation = entry.Get<bool>("IsVegetation", type.Kind == RenderKind::Cross);
  type.AllowUpsideDown = entry.Get<bool>("AllowUpsideDown", false);
  type.IsUpsideDown = entry.Get<bool>("IsUpsideDown", false);
  // Follows from the render kind alone; the file has no separate field for it.
  type.IsWater = type.Kind == RenderKind::Water;
  type.WaterHeight = std::uint8_t(entry.Get<int>("WaterHeight", type.IsWater ? 15 : 0, 0, 15));
  ReadSounds(entry, type);
  type.Resistance = entry.Get<float>("Resistance", 1.0f);
  if (type.Resistance < 0.0f) entry.Fail("Resistance", "must not be negative");
  links.Replacement = entry.Get<std::string>("ReplacementType", "");
  links.Promotion = entry.Get<std::string>("PromotionType", "");
  links.UpsideDown = entry.Get<std::string>("UpsideDownVariant", "");
  links.Drop = entry.Get<std::string>("Drops", "");
  return type;
}

// A building block with "Ghost": true gets its see-through stand-in "<Name> Trans", which
// becomes the real block when the player fills it.
BlockType MakeGhost(const BlockType& real, PendingLinks& links) {
  // Starting from a copy gives the ghost the real block's look, layer and sounds; the lines below
  // change only what must differ.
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
  // The ghost's single link leads back to the real block: "Oak" gets "Oak Trans", whose
  // replacement is "Oak". It is resolved by name in LoadText's second pass.
  links = PendingLinks{real.Name, "", "", ""};
  return ghost;
}

// For the types in front of the content: not drawn, not solid and letting light pass.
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

// The order matters: these three must land on indices 0, 1 and 2, and their number must equal
// FirstContentIndex.
void BlockTypeList::Reset() {
  _types.clear();
  _byName.clear();
  Add(Reserved("Empty"));
  Add(Reserved("Reserved"));
  Add(Reserved("Hole"));
}

// With a name already present, the stored type stays unchanged and the argument is dropped.
// Growing the vector may move its elements, so pointers from FindType must not be kept across an
// Add.
int BlockTypeList::Add(BlockType type) {
  if (const auto it = _byName.find(type.Name); it != _byName.end()) return it->second;
  type.Index = int(_types.size());
  // Must come before the move below, which takes the name out of the argument.
  _byName.emplace(type.Name, type.Index);
  _types.push_back(std::move(type));
  return _types.back().Index;
}

int BlockTypeList::Find(std::string_view name) const {
  // The map is keyed by std::string without a transparent hash, so the view has to be copied for
  // the lookup.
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
    // The path is put in front here for read errors; parse errors get it through the fileName
    // argument.
    error = file.string() + ": " + error;
    return false;
  }
  return LoadText(text, file.string(), error);
}

bool BlockTypeList::LoadText(std::string_view text, const std::string& fileName, std::string& error) {
  BlockTypeList loaded;
  try {
    const Json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("Blocks") || !root.Json()["Blocks"].is_array()) root.FailHere("expected an object with a \"Blocks\" array");
    // Empty entries for the reserved types keep links[i] matched to _types[i]; the first block
    // lands at index 3 in both.
    std::vector<PendingLinks> links(static_cast<std::size_t>(FirstContentIndex));
    for (std::size_t i = 0; i < root.Count("Blocks"); ++i) {
      const JsonFields entry = root.Item("Blocks", i);
      PendingLinks pending;
      BlockType type = ReadType(entry, pending);
      // Checked before Add, which would quietly return the old index; links would still grow and
      // every later entry would be matched to the wrong type.
      if (loaded.Find(type.Name) != BlockType::None) entry.Fail("Name", "is used twice");
      const bool ghost = entry.Get<bool>("Ghost", false);
      // Passed as a copy because MakeGhost still needs the type.
      loaded.Add(type);
      links.push_back(pending);
      if (ghost) {
        PendingLinks ghostLinks;
        BlockType g = MakeGhost(type, ghostLinks);
        // Catches an earlier entry already named like the ghost; a later one fails the "used
        // twice" check instead.
        if (loaded.Find(g.Name) != BlockType::None) entry.Fail("Ghost", "its ghost \"" + g.Name + "\" is already defined");
        loaded.Add(std::move(g));
        links.push_back(ghostLinks);
      }
    }
    for (std::size_t i = FirstContentIndex; i < loaded._types.size(); ++i) {
      // The reference holds through the pass because nothing is added to the list any more.
      BlockType& t = loaded._types[i];
      const std::string where = "Blocks (\"" + t.Name + "\")";
      auto resolve = [&](const std::string& name, const char* field) {
        if (name.empty()) return BlockType::None;
        const int index = loaded.Find(name);
        // One comparison rejects both an unknown name (-1) and the reserved types, so "Hole"
        // cannot be a link target.
        if (index < FirstContentIndex) JsonFields::Fail(fileName, where + "." + field, "names an unknown block \"" + name + "\"");
        return index;
      };
      t.ReplacementType = resolve(links[i].Replacement, "ReplacementType");
      t.PromotionType = resolve(links[i].Promotion, "PromotionType");
      t.UpsideDownVariant = resolve(links[i].UpsideDown, "UpsideDownVariant");
      t.DropType = resolve(links[i].Drop, "Drops");
      // Concerns entries that set ForAutoBuilding themselves; ghosts from MakeGhost always name
      // their real block.
      if (t.ForAutoBuilding && t.ReplacementType == BlockType::None)
        JsonFields::Fail(fileName, where + ".ReplacementType", "is missing on a ghost");
    }
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
  *this = std::move(loaded);
  return true;
}

}  // namespace Stonemere
