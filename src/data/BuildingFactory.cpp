#include "data/BuildingFactory.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere {

namespace {
TypeCoin ReadTypeCoin(const JsonFields& entry) {
  const std::string coin = entry.Need<std::string>("TypePrice");
  if (coin == "Gold") return TypeCoin::Gold;
  if (coin == "Gem") return TypeCoin::Gem;
  entry.Fail("TypePrice", "must be Gold or Gem, not \"" + coin + "\"");
}

std::int32_t NotNegative(const JsonFields& entry, const char* field) {
  const std::int32_t value = entry.Need<std::int32_t>(field);
  if (value < 0) entry.Fail(field, "must not be negative");
  return value;
}

std::shared_ptr<const ModelTemplate> ReadModel(const JsonFields& entry, const std::filesystem::path& contentFolder,
                                               const BlockTypeList& types) {
  const std::string model = entry.Need<std::string>("Model");
  auto result = std::make_shared<ModelTemplate>();
  std::string error;
  // Every cell must be a known block; there is no fallback block for unnamed palette entries.
  if (!ModelTemplate::LoadVoxFile(contentFolder / model, types, true, "", *result, error))
    entry.Fail("Model", "\"" + model + "\" cannot be used: " + error);
  if (const std::string problem = BuildingFactory::ModelProblem(*result, types); !problem.empty())
    entry.Fail("Model", "\"" + model + "\" " + problem);
  return result;
}

BuildingData ReadBuilding(const JsonFields& entry, std::size_t position, const std::filesystem::path& contentFolder,
                          const BlockTypeList& types) {
  BuildingData building;
  BuildingFactory::ReadFields(entry, building);
  building.Id = entry.Need<std::int32_t>("Id");
  if (building.Id != std::int32_t(position))
    entry.Fail("Id", "is " + std::to_string(building.Id) + "; it must equal the entry's position " +
                         std::to_string(position));
  building.ModelDefinition = ReadModel(entry, contentFolder, types);
  return building;
}
}  // namespace

std::string BuildingFactory::ModelProblem(const ModelTemplate& model, const BlockTypeList& types) {
  if (model.Cells.empty()) return "has no cells";
  for (const TemplateCell& cell : model.Cells)
    if (!types.IsValid(cell.Type) || !types[cell.Type].ForAutoBuilding || !types.IsValid(types[cell.Type].ReplacementType))
      return "uses the block \"" + cell.TypeName + "\", which has no ghost type to lay out first";
  return {};
}

void BuildingFactory::ReadFields(const JsonFields& entry, BuildingData& building) {
  building.Name = entry.Need<std::string>("Name");
  building.LevelUnlock = entry.Need<std::int32_t>("LevelUnlock");
  if (building.LevelUnlock < 1) entry.Fail("LevelUnlock", "must be 1 or more");
  building.TagIndex = entry.Need<std::int32_t>("TagIndex");
  if (building.TagIndex < 1 || building.TagIndex > BuildingFactory::TabCount)
    entry.Fail("TagIndex", "must be a shop tab from 1 to " + std::to_string(BuildingFactory::TabCount));
  building.GemReward = NotNegative(entry, "GemReward");
  building.GoldReward = NotNegative(entry, "GoldReward");
  building.ExpReward = NotNegative(entry, "ExpReward");
  building.AmountFree = NotNegative(entry, "AmountFree");
  building.Price = NotNegative(entry, "Price");
  building.TypePrice = ReadTypeCoin(entry);
  building.Icon = entry.Get<std::string>("Icon", "");
}

bool BuildingFactory::LoadText(std::string_view text, const std::string& fileName,
                               const std::filesystem::path& contentFolder, const BlockTypeList& types,
                               BuildingFactory& out, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    const JsonFields root = JsonFields::Root(document, fileName);
    if (!root.Has("BuildingDatas")) root.Fail("BuildingDatas", "is missing");
    BuildingFactory read;
    for (std::size_t i = 0; i < root.Count("BuildingDatas"); ++i) {
      const JsonFields entry = root.Item("BuildingDatas", i);
      read.BuildingDatas.push_back(ReadBuilding(entry, i, contentFolder, types));
    }
    out = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    error = e.what();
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
