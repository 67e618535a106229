/*
 * Builds the item catalog from JSON text and refuses content the game could not use. Load reads
 * the file and hands its text to LoadText, which parses it and turns the entries into items one by
 * one through ReadItem, checking each against the block types and the items before it. A failed
 * check leaves through a JsonFields::Error exception, which LoadText turns into false and an error
 * text.
 */
#include "data/ItemFactory.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {
TypeItem ReadTypeItem(const JsonFields& entry) {
  // A missing TypeItem means Block. The names are compared exactly, so "block" is refused.
  const std::string kind = entry.Get<std::string>("TypeItem", "Block");
  if (kind == "None") return TypeItem::None;
  if (kind == "Block") return TypeItem::Block;
  if (kind == "Tool") return TypeItem::Tool;
  entry.Fail("TypeItem", "must be None, Block or Tool, not \"" + kind + "\"");
}

Item ReadItem(const JsonFields& entry, std::size_t position, const BlockTypeList& types) {
  Item item;
  item.TypeItem = ReadTypeItem(entry);
  item.Name = entry.Need<std::string>("Name");
  item.ID = entry.Need<std::int32_t>("ID");
  // Positions count from 0, so the third entry must carry ID 2. This keeps an ID usable as an
  // index into ItemDatas.
  if (item.ID != std::int32_t(position))
    entry.Fail("ID", "is " + std::to_string(item.ID) + "; it must equal the entry's position " +
                         std::to_string(position));
  item.Tag = entry.Get<std::int32_t>("Tag", 0);
  item.voxelDefinition = entry.Need<std::string>("Block");
  item.Icon = entry.Get<std::string>("Icon", item.voxelDefinition);
  if (types.Find(item.voxelDefinition) < BlockTypeList::FirstContentIndex)
    entry.Fail("Block", "names the block type \"" + item.voxelDefinition + "\", which content/blocks.json lacks");
  // An item whose block is "Stone" also needs the type "Stone Trans".
  if (types.Find(item.voxelDefinition + " Trans") < BlockTypeList::FirstContentIndex)
    entry.Fail("Block", "names \"" + item.voxelDefinition + "\", which has no ghost type \"" +
                            item.voxelDefinition + " Trans\" (mark it \"Ghost\" in content/blocks.json)");
  return item;
}
}  // namespace

bool ItemFactory::LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types,
                           ItemFactory& out, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("ItemDatas")) root.Fail("ItemDatas", "is missing");
    // Items are gathered in a local catalog, so an error in a late entry cannot leave the caller
    // with half a list.
    ItemFactory read;
    for (std::size_t i = 0; i < root.Count("ItemDatas"); ++i) {
      const JsonFields entry = root.Item("ItemDatas", i);
      read.ItemDatas.push_back(ReadItem(entry, i, types));
      // The new item is already at position i, so the search stops before it and never compares it
      // with itself.
      for (std::size_t k = 0; k < i; ++k)
        if (read.ItemDatas[k].voxelDefinition == read.ItemDatas[i].voxelDefinition)
          entry.Fail("Block", "\"" + read.ItemDatas[i].voxelDefinition + "\" is already the block of ItemDatas[" +
                                  std::to_string(k) + "] (stock is kept by block name)");
    }
    if (read.ItemDatas.empty()) root.Fail("ItemDatas", "is empty");
    out = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
}

bool ItemFactory::Load(const std::filesystem::path& file, const BlockTypeList& types, ItemFactory& out,
                       std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), types, out, error);
}

}  // namespace Stonemere
