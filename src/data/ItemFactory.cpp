#include "data/ItemFactory.h"

#include "data/ContentEntry.h"
#include "platform/engine/AtomicFile.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {
TypeItem ReadTypeItem(const ContentEntry& entry) {
  const std::string kind = entry.String("TypeItem", "Block");
  if (kind == "None") return TypeItem::None;
  if (kind == "Block") return TypeItem::Block;
  if (kind == "Tool") return TypeItem::Tool;
  entry.Fail("TypeItem", "must be None, Block or Tool, not \"" + kind + "\"");
}

Item ReadItem(const ContentEntry& entry, std::size_t position, const BlockTypeList& types) {
  Item item;
  item.TypeItem = ReadTypeItem(entry);
  item.Name = entry.String("Name");
  item.ID = entry.Int("ID");
  if (item.ID != std::int32_t(position))
    entry.Fail("ID", "is " + std::to_string(item.ID) + "; it must equal the entry's position " +
                         std::to_string(position));
  item.Tag = entry.Int("Tag", 0);
  item.voxelDefinition = entry.String("Block");
  item.Icon = entry.String("Icon", item.voxelDefinition);
  if (types.Find(item.voxelDefinition) < BlockTypeList::FirstContentIndex)
    entry.Fail("Block", "names the block type \"" + item.voxelDefinition + "\", which content/blocks.json lacks");
  if (types.Find(item.voxelDefinition + " Trans") < BlockTypeList::FirstContentIndex)
    entry.Fail("Block", "names \"" + item.voxelDefinition + "\", which has no ghost type \"" +
                            item.voxelDefinition + " Trans\" (mark it \"Ghost\" in content/blocks.json)");
  return item;
}
}  // namespace

bool ItemFactory::LoadText(std::string_view text, const std::string& fileName, const BlockTypeList& types,
                           ItemFactory& out, std::string& error) {
  try {
    const nlohmann::json document = ContentEntry::ParseFile(text, fileName);
    const nlohmann::json& entries = ContentEntry::CatalogArray(document, fileName, "ItemDatas");
    ItemFactory read;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ContentEntry entry(entries[i], ContentEntry::Describe(fileName, "ItemDatas", i, entries[i]));
      read.ItemDatas.push_back(ReadItem(entry, i, types));
      for (std::size_t k = 0; k < i; ++k)
        if (read.ItemDatas[k].voxelDefinition == read.ItemDatas[i].voxelDefinition)
          entry.Fail("Block", "\"" + read.ItemDatas[i].voxelDefinition + "\" is already the block of ItemDatas[" +
                                  std::to_string(k) + "] (stock is kept by block name)");
    }
    if (read.ItemDatas.empty()) throw ContentEntry::Error{fileName + ": ItemDatas is empty"};
    out = std::move(read);
    return true;
  } catch (const ContentEntry::Error& e) {
    error = e.Text;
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
