/*
 * Adds the buildings of a data folder to the catalog and writes new ones there. Join loads the id
 * registry, lists and reads the models with their sidecars, settles an id for each, saves the
 * registry if it changed, and only then touches the catalog. A building's id is its index in the
 * catalog, so AddPlaces must fill the gaps before the buildings are put in. Save works on the
 * folder and reads the registry, but gives no id itself; a later Join does that.
 */
#include "data/PlayerBuildingFolder.h"

#include <algorithm>
#include <set>
#include <vector>

#include "data/BuildingFactory.h"
#include "data/BuildingIdRegistry.h"
#include "data/BuildingSidecar.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"
#include "platform/voxel/ModelTemplate.h"
#include "platform/voxel/VoxFile.h"

namespace Stonemere {

namespace {

std::filesystem::path SidecarOf(const std::filesystem::path& model) {
  std::filesystem::path sidecar = model;
  return sidecar.replace_extension(".json");
}

// The models of the folder by name, and the sidecars that have no model beside them.
void ListFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& models,
                std::vector<std::filesystem::path>& lonelySidecars) {
  std::error_code ec;
  std::set<std::string> stems;
  std::vector<std::filesystem::path> sidecars;
  // A folder that cannot be opened, such as one not made yet, gives an empty loop through ec
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::filesystem::path& path = entry.path();
    // Extensions are matched exactly, so "house.VOX" is passed over.
    if (path.extension() == ".vox") {
      models.push_back(path);
      stems.insert(path.stem().string());
    } else if (path.extension() == ".json") {
      sidecars.push_back(path);
    }
  }
  // Directory order is unspecified. Sorting lets new files receive their ids in the same order on
  // each system.
  std::sort(models.begin(), models.end());
  for (const std::filesystem::path& sidecar : sidecars)
    if (!stems.contains(sidecar.stem().string())) lonelySidecars.push_back(sidecar);
  std::sort(lonelySidecars.begin(), lonelySidecars.end());
}

// The building of one model and its sidecar; false with the file and the reason.
bool ReadBuilding(const std::filesystem::path& model, const BlockTypeList& types, int highestLevel,
                  BuildingData& out, std::string& error) {
  const std::filesystem::path sidecar = SidecarOf(model);
  std::string text;
  if (!AtomicFile::Read(sidecar, text, error)) {
    error = model.string() + ": its sidecar " + sidecar.filename().string() + " cannot be read (" + error + ")";
    return false;
  }
  BuildingData building;
  if (!BuildingSidecar::Read(text, sidecar.string(), building, error)) return false;
  // A LevelUnlock equal to the last level is accepted; one above it could never be reached.
  if (building.LevelUnlock > highestLevel) {
    error = sidecar.string() + ": LevelUnlock is " + std::to_string(building.LevelUnlock) +
            ", but the level table stops at level " + std::to_string(highestLevel);
    return false;
  }
  auto read = std::make_shared<ModelTemplate>();
  if (!ModelTemplate::LoadVoxFile(model, types, true, "", *read, error)) return false;
  if (const std::string problem = BuildingFactory::ModelProblem(*read, types); !problem.empty()) {
    error = model.string() + ": the model " + problem;
    return false;
  }
  // With no icon in the sidecar, "house-1.vox" gets the icon name "building-house-1".
  if (building.Icon.empty()) building.Icon = "building-" + model.stem().string();
  building.ModelDefinition = std::move(read);
  out = std::move(building);
  return true;
}

// A place, without a model, for every id the registry has given: the buildings that join fill
// theirs, and the others keep their ids for the records that name them.
void AddPlaces(const BuildingIdRegistry& registry, BuildingFactory& catalog) {
  std::int32_t end = std::int32_t(catalog.BuildingDatas.size());
  // Ids are positions, so the list must reach one past the highest id. With 10 shipped buildings
  // and the ids 10 and 12 given, end is 13 and places 10, 11 and 12 are added, 11 without a name.
  for (const auto& [name, id] : registry.Ids()) end = std::max(end, id + 1);
  for (std::int32_t id = std::int32_t(catalog.BuildingDatas.size()); id < end; ++id) {
    BuildingData place;
    place.Id = id;
    for (const auto& [name, given] : registry.Ids())
      if (given == id) place.Name = name;
    catalog.BuildingDatas.push_back(std::move(place));
  }
}

}  // namespace

void PlayerBuildingFolder::Join(const std::filesystem::path& dataFolder, const BlockTypeList& types, int highestLevel,
                                BuildingFactory& catalog) {
  const std::filesystem::path registryFile = dataFolder / BuildingIdRegistry::FileName;
  BuildingIdRegistry registry;
  std::string error;
  if (!registry.Load(registryFile, error)) {
    // Handing out ids again without it could point placed buildings at other models.
    Log::Error(error + "; the buildings of " + (dataFolder / FolderName).string() + " are left out until it is mended");
    return;
  }
  // The registry as it stands on disk, kept to tell whether ids were added and to go back to if
  // they cannot be saved.
  const BuildingIdRegistry registered = registry;
  std::vector<std::filesystem::path> models, lonelySidecars;
  ListFolder(dataFolder / FolderName, models, lonelySidecars);
  for (const std::filesystem::path& sidecar : lonelySidecars)
    Log::Warning(sidecar.string() + ": there is no model " + sidecar.stem().string() + ".vox beside it; left out");

  // Taken before anything is added: ids below this number are positions of shipped buildings.
  const auto shipped = std::int32_t(catalog.BuildingDatas.size());
  std::vector<BuildingData> joined;
  std::vector<std::string> joinedNames;  // their file names, in step with `joined`
  for (const std::filesystem::path& model : models) {
    const std::string name = model.stem().string();
    BuildingData building;
    if (!ReadBuilding(model, types, highestLevel, building, error)) {
      Log::Warning(error + "; left out");
      continue;
    }
    const std::optional<std::int32_t> id = registry.Find(name);
    // This can happen when the shipped catalog has grown since the id was given. Joining the
    // building would overwrite the shipped one at that position.
    if (id && *id < shipped) {
      Log::Warning(model.string() + ": its id " + std::to_string(*id) + " in " + registryFile.string() +
                   " now belongs to a shipped building; left out");
      continue;
    }
    // A known name keeps its id, because records refer to buildings by it. Only files that were
    // read successfully get this far, so a broken new file uses up no id.
    building.Id = id ? *id : registry.Register(name, shipped);
    joinedNames.push_back(name);
    joined.push_back(std::move(building));
  }
  if (registry.Ids() != registered.Ids() && !registry.Save(registryFile, error)) {
    // Ids given now but not kept could be given to other files next time.
    Log::Error(error + "; the new buildings of " + (dataFolder / FolderName).string() + " are left out this time");
    // Runs from the back so that an erase does not shift the entries still to be visited, which
    // keeps them in step with joinedNames. Buildings that already had an id on disk stay.
    for (std::size_t i = joined.size(); i-- > 0;)
      if (!registered.Find(joinedNames[i])) joined.erase(joined.begin() + std::ptrdiff_t(i));
    // Must come before AddPlaces, or the ids that were not saved would still get places in the
    // catalog.
    registry = registered;
  }

  AddPlaces(registry, catalog);
  // Each id here is in the registry, so AddPlaces has made its position and the index is in range.
  for (BuildingData& building : joined) catalog.BuildingDatas[std::size_t(building.Id)] = std::move(building);
}

bool PlayerBuildingFolder::Save(const std::filesystem::path& dataFolder, const std::string& stem,
                                const ModelTemplate& model, const BuildingData& building, const BlockTypeList& types,
                                std::filesystem::path& savedAs, std::string& error) {
  // The same test ReadBuilding applies, so a model that Join would refuse for this reason is never
  // written.
  if (const std::string problem = BuildingFactory::ModelProblem(model, types); !problem.empty()) {
    error = "the captured model " + problem;
    return false;
  }
  VoxModel vox;
  if (!ModelTemplate::ToVox(model, types, vox, error)) return false;
  const std::filesystem::path folder = dataFolder / FolderName;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // A name the registry knows keeps its id for the file that had it, even while that is gone.
  BuildingIdRegistry registry;
  if (!registry.Load(dataFolder / BuildingIdRegistry::FileName, error)) return false;
  std::filesystem::path file;
  // Takes the first free number from 1. For the stem "house", if house-1 is registered and a
  // house-2.json exists, the building becomes house-3.
  for (int n = 1;; ++n) {
    const std::string name = stem + "-" + std::to_string(n);
    file = folder / (name + ".vox");
    if (!registry.Find(name) && !std::filesystem::exists(file, ec) && !std::filesystem::exists(SidecarOf(file), ec))
      break;
  }
  // The sidecar first: a model without one is left out with a message, never half read.
  if (!AtomicFile::Write(SidecarOf(file), BuildingSidecar::Text(building), error)) return false;
  // If this fails, the sidecar stays behind alone; Join then reports it and leaves it out, and its
  // number is not used again while it exists.
  if (!VoxFile::Save(file, vox, error)) return false;
  savedAs = file;
  return true;
}

}  // namespace Stonemere
