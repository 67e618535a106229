#include "data/BuildingSidecar.h"

#include "data/BuildingFactory.h"
#include "data/JsonWriter.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

bool BuildingSidecar::Read(std::string_view text, const std::string& fileName, BuildingData& out, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, fileName);
    BuildingData read = out;
    BuildingFactory::ReadFields(JsonFields::Root(document, fileName), read);
    out = std::move(read);
    return true;
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return false;
  }
}

std::string BuildingSidecar::Text(const BuildingData& building) {
  JsonWriter json(true);
  json.BeginObject();
  json.Key("Name");
  json.String(building.Name);
  json.Key("LevelUnlock");
  json.Int(building.LevelUnlock);
  json.Key("TagIndex");
  json.Int(building.TagIndex);
  json.Key("GemReward");
  json.Int(building.GemReward);
  json.Key("GoldReward");
  json.Int(building.GoldReward);
  json.Key("ExpReward");
  json.Int(building.ExpReward);
  json.Key("AmountFree");
  json.Int(building.AmountFree);
  json.Key("Price");
  json.Int(building.Price);
  json.Key("TypePrice");
  json.String(building.TypePrice == TypeCoin::Gem ? "Gem" : "Gold");
  if (!building.Icon.empty()) {
    json.Key("Icon");
    json.String(building.Icon);
  }
  json.EndObject();
  json.Text() += '\n';
  return std::move(json.Text());
}

}  // namespace Stonemere
