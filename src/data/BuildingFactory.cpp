#include "data/BuildingFactory.h"

#include "data/ContentEntry.h"
#include "platform/engine/AtomicFile.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {
TypeCoin ReadTypeCoin(const ContentEntry& entry) {
  const std::string coin = entry.String("TypePrice");
  if (coin == "Gold") return TypeCoin::Gold;
  if (coin == "Gem") return TypeCoin::Gem;
  entry.Fail("TypePrice", "must be Gold or Gem, not \"" + coin + "\"");
}

std::int32_t NotNegative(const ContentEntry& entry, const char* field) {
  const std::int32_t value = entry.Int(field);
  if (value < 0) entry.Fail(field, "must not be negative");
  return value;
}

std::shared_ptr<const ModelTemplate> ReadModel(const ContentEntry& entry, const std::filesystem::path& contentFolder,
                                               const BlockTypeList& types) {
  const std::string model = entry.String("Model");
  auto result = std::make_shared<ModelTemplate>();
  std::string error;
  // Every cell must be a known block; there is no fallback block for unnamed palette entries.
  if (!ModelTemplate::LoadVoxFile(contentFolder / model, types, true, "", *result, error))
    entry.Fail("Model", "\"" + model + "\" cannot be used: " + error);
  if (result->Cells.empty()) entry.Fail("Model", "\"" + model + "\" has no cells");
  for (const TemplateCell& cell : result->Cells)
    if (!types[cell.Type].ForAutoBuilding || !types.IsValid(types[cell.Type].ReplacementType))
      entry.Fail("Model", "\"" + model + "\" uses the block \"" + cell.TypeName +
                              "\", which has no ghost type to lay out first");
  return result;
}

BuildingData ReadBuilding(const ContentEntry& entry, std::size_t position, const std::filesystem::path& contentFolder,
                          const BlockTypeList& types) {
  BuildingData building;
  building.Name = entry.String("Name");
  building.Id = entry.Int("Id");
  if (building.Id != std::int32_t(position))
    entry.Fail("Id", "is " + std::to_string(building.Id) + "; it must equal the entry's position " +
                         std::to_string(position));
  building.LevelUnlock = entry.Int("LevelUnlock");
  if (building.LevelUnlock < 1) entry.Fail("LevelUnlock", "must be 1 or more");
  building.TagIndex = entry.Int("TagIndex");
  if (building.TagIndex < 1 || building.TagIndex > BuildingFactory::TabCount)
    entry.Fail("TagIndex", "must be a shop tab from 1 to " + std::to_string(BuildingFactory::TabCount));
  building.GemReward = NotNegative(entry, "GemReward");
  building.GoldReward = NotNegative(entry, "GoldReward");
  building.ExpReward = NotNegative(entry, "ExpReward");
  building.AmountFree = NotNegative(entry, "AmountFree");
  building.Price = NotNegative(entry, "Price");
  building.TypePrice = ReadTypeCoin(entry);
  building.Icon = entry.String("Icon", "");
  building.ModelDefinition = ReadModel(entry, contentFolder, types);
  return building;
}
}  // namespace

bool BuildingFactory::LoadText(std::string_view text, const std::string& fileName,
                               const std::filesystem::path& contentFolder, const BlockTypeList& types,
                               BuildingFactory& out, std::string& error) {
  try {
    const nlohmann::json document = ContentEntry::ParseFile(text, fileName);
    const nlohmann::json& entries = ContentEntry::CatalogArray(document, fileName, "BuildingDatas");
    BuildingFactory read;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ContentEntry entry(entries[i], ContentEntry::Describe(fileName, "BuildingDatas", i, entries[i]));
      read.BuildingDatas.push_back(ReadBuilding(entry, i, contentFolder, types));
    }
    out = std::move(read);
    return true;
  } catch (const ContentEntry::Error& e) {
    error = e.Text;
    return false;
  }
}

bool BuildingFactory::Load(const std::filesystem::path& file, const std::filesystem::path& contentFolder,
                           const BlockTypeList& types, BuildingFactory& out, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) return false;
  return LoadText(text, file.string(), contentFolder, types, out, error);
}

}  // namespace Stonemere
