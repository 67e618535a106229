#include "data/DataManager.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "data/SaveSlots.h"
#include "data/SaveSystem.h"
#include "data/UserDataJson.h"
#include "data/UserDataRepair.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

void DataManager::Awake() {
  RegisterSingleton();
  LoadOrCreateRecord();
  ShowSaveState();
  if (!_dontInit) {
    InitHud();
    if (_toggleShopCoinGold) _toggleShopCoinGold->OnClick.Add([this] { OpenCoinShopFromHud(TypeCoin::Gold); });
    if (_toggleShopCoinGem) _toggleShopCoinGem->OnClick.Add([this] { OpenCoinShopFromHud(TypeCoin::Gem); });
    if (_nameText) _nameText->Text = UserData.NameUser;
    CountAfterAmountBuildingShowPopupRate = 0;
    if (!UserData.HasRatingGame && UserData.Level > 1) StartSequence(ShowRatingLater());
    for (int i = 0; i < int(UserData.ListAutoBuildingSavings.size()); ++i) {
      const UserData::AutoBuildingSaving& building = UserData.ListAutoBuildingSavings[std::size_t(i)];
      if (building.HasActiveAutoBuilding && !building.HasCompleteAutoBuilding)
        StartSequence(ResumeTimedCompletionLater(i));
    }
  }
  StartSequence(OpenAdsGateLater());
}

// The tutorial turns the ads gate off for a while; these turn it back on.
void DataManager::Start() { StartSequence(OpenAdsGateLater()); }
void DataManager::OnEnable() { StartSequence(OpenAdsGateLater()); }

void DataManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  SavePlayerData();
  SaveWorld();
}

void DataManager::OnApplicationQuit() { SaveBeforeExit(); }

void DataManager::SetShowAds(bool value) {
  AdsGateChanged.Invoke(value);
  _showAds = value;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void DataManager::LoadOrCreateRecord() {
  // A record whose save failed is kept in memory for the next scene; it is this game's own, so it
  // needs no repair.
  const bool unsaved = _unsavedRecord && _unsavedRecord->File == SaveSystem::FilePath(SaveFileName);
  if (unsaved) _recordFailure = _unsavedRecord->Failure;
  std::filesystem::path loadedFrom;
  std::optional<Stonemere::UserData> loaded =
      unsaved ? std::optional(_unsavedRecord->Record) : SaveSystem::LoadData<Stonemere::UserData>(SaveFileName, &loadedFrom);
  if (!loaded) {
    CreateNewPlayer();
    return;
  }
  if (!unsaved) RepairLoadedRecord(*loaded, loadedFrom);
  UserData = std::move(*loaded);
  UserData.ListItemDatas = UserData.ItemDatas;
  ReconcileStock();
  ReconcileBuildingUnlocks();
  UserData.ListAutoBuildingSavings = UserData.AutoBuildingSavings;
  _lastLevel = UserData.Level;
  SetShowAds(true);
}

// Values play cannot produce are set right, each named in the log; the file as it was is kept.
void DataManager::RepairLoadedRecord(Stonemere::UserData& record, const std::filesystem::path& file) {
  const std::vector<std::string> changes = UserDataRepair::Repair(record);
  if (changes.empty()) return;
  for (const std::string& change : changes) Log::Warning("The save " + file.string() + ": " + change);
  const std::filesystem::path aside = SaveSystem::KeepCopyAside(file);
  if (!aside.empty()) Log::Warning("The save " + file.string() + " was repaired; the original is kept as " + aside.filename().string());
}

// One stock record per catalog item: a missing one is added with a fresh stock, and several
// for one item are replaced by one fresh record.
void DataManager::ReconcileStock() {
  std::vector<UserData::ItemData>& stock = UserData.ListItemDatas;
  const std::vector<Item> noItems;
  const std::vector<Item>& items = _itemFactory ? _itemFactory->ItemDatas : noItems;
  for (const Item& item : items) {
    const auto matches = [&](const UserData::ItemData& record) { return record.Id == item.ID; };
    const auto count = std::count_if(stock.begin(), stock.end(), matches);
    if (count == 1) continue;
    if (count > 1) std::erase_if(stock, matches);
    stock.push_back({item.ID, item.voxelDefinition, NewStockAmount});
  }
  if (stock.size() > items.size())
    std::erase_if(stock, [&](const UserData::ItemData& record) { return record.Id >= std::int32_t(items.size()); });
}

// One ownership record per catalog building, in catalog order: the first saved record of each id
// keeps its counters whatever else the saved list holds, a missing one is added with its free
// copies, and only records of ids the catalog lacks are dropped.
void DataManager::ReconcileBuildingUnlocks() {
  std::vector<UserData::Building>& unlocks = UserData.ListBuildingUnlocks;
  if (!_buildingFactory) {
    unlocks = UserData.BuildingUnlocks;
    return;
  }
  const std::vector<UserData::Building>& saved = UserData.BuildingUnlocks;
  unlocks.clear();
  for (const BuildingData& building : _buildingFactory->BuildingDatas) {
    const auto record = std::find_if(saved.begin(), saved.end(),
                                     [&](const UserData::Building& entry) { return entry.Id == building.Id; });
    unlocks.push_back(record != saved.end() ? *record
                                            : UserData::Building{building.Id, building.AmountFree, building.AmountFree, 0});
  }
}

void DataManager::CreateNewPlayer() {
  UserData = {};
  UserData.NameUser = "Name";
  UserData.Level = 1;
  UserData.HasRatingGame = false;
  if (_itemFactory)
    for (const Item& item : _itemFactory->ItemDatas)
      UserData.ListItemDatas.push_back({item.ID, item.voxelDefinition, NewStockAmount});
  if (_buildingFactory)
    for (const BuildingData& building : _buildingFactory->BuildingDatas)
      UserData.ListBuildingUnlocks.push_back({building.Id, building.AmountFree, building.AmountFree, 0});
  _lastLevel = 1;
  LoadTutorialScene.Invoke();
  SetShowAds(true);
  SavePlayerData();
}

Sequence DataManager::ShowRatingLater() {
  co_await WaitForSeconds{RatingDelaySeconds};
  PushScreen(_ratingPanel);
}

Sequence DataManager::ResumeTimedCompletionLater(int index) {
  co_await WaitForSeconds{ResumeDelaySeconds};
  BeginBuilding.Invoke(index);
}

Sequence DataManager::OpenAdsGateLater() {
  co_await WaitForSeconds{AdsGateDelaySeconds};
  SetShowAds(true);
}

// ---------------------------------------------------------------------------------------------
// HUD

std::string DataManager::BalanceText(float balance) {
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, balance);
  return std::string(buffer, result.ptr);
}

void DataManager::InitHud() {
  RefreshCoinText(TypeCoin::Gold);
  RefreshCoinText(TypeCoin::Gem);
  RefreshLevelHud();
}

void DataManager::RefreshCoinText(TypeCoin type) {
  Label* text = type == TypeCoin::Gold ? GoldText : GemText;
  if (text) text->Text = BalanceText(GetCoin(type));
}

std::optional<int> DataManager::ExpSpan(int level) const {
  if (!_levelData || level < 1 || level > int(_levelData->LevelDatas.size())) return std::nullopt;
  const int previous = level == 1 ? 0 : _levelData->LevelDatas[std::size_t(level - 2)].ExpNeed;
  return _levelData->LevelDatas[std::size_t(level - 1)].ExpNeed - previous;
}

void DataManager::RefreshLevelHud() {
  if (_level) _level->Text = "Lv " + std::to_string(UserData.Level);
  const std::optional<int> span = ExpSpan(UserData.Level);
  // Past the end of the level table there is no span to fill: a full bar.
  if (_expSlider) _expSlider->SetValue(span ? float(UserData.Exp) / float(*span) : 1.0f);
  if (_expText)
    _expText->Text = std::to_string(UserData.Exp) + (span ? "/" + std::to_string(*span) : std::string());
}

void DataManager::SetCoinButtonsInteractable(bool interactable) {
  if (_toggleShopCoinGold) _toggleShopCoinGold->SetInteractable(interactable);
  if (_toggleShopCoinGem) _toggleShopCoinGem->SetInteractable(interactable);
}

void DataManager::OpenCoinShopFromHud(TypeCoin type) {
  ToggleShopCoinReported.Invoke(type, _trackingFromUIStack ? _trackingFromUIStack() : FROM::NONE);
  PlayAudio.Invoke(ClickSound);
  // The coin shop's back button gives the buttons back; with no shop to open, nothing would.
  if (_shopCoin) SetCoinButtonsInteractable(false);
  PushScreen(_shopCoin);
  CoinShopActiveTargetTab.Invoke(type == TypeCoin::Gold ? 1 : 2);
  if (_debugText) _debugText->Text = type == TypeCoin::Gold ? "gold" : "gem";
}

void DataManager::PushScreen(const std::function<void()>& screen) {
  if (screen) screen();
}

// ---------------------------------------------------------------------------------------------
// Coins, gems, experience

float DataManager::GetCoin(TypeCoin type) const {
  switch (type) {
    case TypeCoin::Gold: return UserData.Gold;
    case TypeCoin::Gem: return UserData.Gem;
  }
  return 0.0f;
}

bool DataManager::TakeCoin(int amount, TypeCoin type) {
  if (type != TypeCoin::Gold && type != TypeCoin::Gem) return false;
  float& balance = type == TypeCoin::Gold ? UserData.Gold : UserData.Gem;
  if (balance - float(amount) < 0.0f) return false;
  balance -= float(amount);
  RefreshCoinText(type);
  SavePlayerData();
  return true;
}

void DataManager::AddCoin(int amount, TypeCoin type) {
  if (type != TypeCoin::Gold && type != TypeCoin::Gem) return;
  float& balance = type == TypeCoin::Gold ? UserData.Gold : UserData.Gem;
  balance += float(amount);
  RefreshCoinText(type);
  PlayAudio.Invoke(CoinSound);
  SavePlayerData();
}

void DataManager::AddExp(int amount) {
  UserData.Exp += amount;
  for (std::optional<int> span = ExpSpan(UserData.Level); span && UserData.Exp >= *span;
       span = ExpSpan(UserData.Level)) {
    // The table's last entry is the highest level: it is reached but never left.
    if (!ExpSpan(UserData.Level + 1)) break;
    UserData.Level += 1;
    UserData.Exp -= *span;
  }
  RefreshLevelHud();
}

void DataManager::CheckLevel() {
  if (_lastLevel == UserData.Level) return;
  PlayAudio.Invoke(LevelUpSound);
  PopupLevelInitLevel.Invoke(_lastLevel);
  PushScreen(_popupLevel);
  _lastLevel = UserData.Level;
}

// ---------------------------------------------------------------------------------------------
// Block stock

UserData::ItemData* DataManager::FindStock(int id) {
  for (UserData::ItemData& record : UserData.ListItemDatas)
    if (record.Id == id) return &record;
  return nullptr;
}

UserData::ItemData* DataManager::FindStock(std::string_view name) {
  for (UserData::ItemData& record : UserData.ListItemDatas)
    if (record.Name == name) return &record;
  return nullptr;
}

void DataManager::ShowRunOutBlock(int id) {
  PushScreen(_runOutBlock);
  RunOutBlockSetBlock.Invoke(id);
}

void DataManager::ShowNotEnoughCoin(TypeCoin type, FROM from) {
  PushScreen(_notEnoughCoin);
  NotEnoughCoinSetCoinNeed.Invoke(type, from);
}

bool DataManager::TakeBlock(int id) {
  UserData::ItemData* record = FindStock(id);
  if (record && record->Amount > 0) {
    --record->Amount;
    return true;
  }
  ShowRunOutBlock(id);
  return false;
}

bool DataManager::TakeBlock(std::string_view name) {
  UserData::ItemData* record = FindStock(name);
  if (!record) return false;
  if (record->Amount > 0) {
    --record->Amount;
    return true;
  }
  ShowRunOutBlock(record->Id);
  return false;
}

void DataManager::CheckBlock(int id) {
  const UserData::ItemData* record = FindStock(id);
  if (record && record->Amount <= 0) ShowRunOutBlock(id);
}

void DataManager::CheckBlock(std::string_view name) {
  const UserData::ItemData* record = FindStock(name);
  if (record && record->Amount <= 0) ShowRunOutBlock(record->Id);
}

void DataManager::AddBlock(int id, int amount) {
  if (UserData::ItemData* record = FindStock(id)) record->Amount += amount;
}

void DataManager::AddBlock(std::string_view name, int amount) {
  if (UserData::ItemData* record = FindStock(name)) record->Amount += amount;
}

// ---------------------------------------------------------------------------------------------
// Buildings in the world

void DataManager::AddAutoBuilding(Vector3 position, int rotation, int id, std::vector<std::int32_t> indexRemaining,
                                  std::vector<std::int32_t> bitWaiting) {
  UserData::AutoBuildingSaving building;
  building.x = position.x;
  building.y = position.y;
  building.z = position.z;
  building.Rotation = rotation;
  building.Id = id;
  building.BitIndexRemaining = std::move(indexRemaining);
  building.BitWaiting = std::move(bitWaiting);
  UserData.ListAutoBuildingSavings.push_back(std::move(building));
  SavePlayerData();
  SaveWorld();
}

Vector3 DataManager::RotatedExtent(int sizeX, int sizeZ, float degrees) {
  return Quaternion::Euler(0.0f, degrees, 0.0f) * Vector3{float(sizeX), 0.0f, float(sizeZ)};
}

namespace {
bool InClosedInterval(float value, float start, float extent) {
  return value >= std::min(start, start + extent) && value <= std::max(start, start + extent);
}
}  // namespace

int DataManager::GetBuilding(Vector3 position) const {
  const float px = std::floor(position.x), py = std::floor(position.y), pz = std::floor(position.z);
  const std::vector<UserData::AutoBuildingSaving>& buildings = UserData.ListAutoBuildingSavings;
  for (int i = 0; i < int(buildings.size()); ++i) {
    const UserData::AutoBuildingSaving& b = buildings[std::size_t(i)];
    const ModelTemplate* model = GetModelDefinition(b.Id);
    if (!model) continue;
    const Vector3 extent = RotatedExtent(model->sizeX, model->sizeZ, float(b.Rotation));
    if (InClosedInterval(px, b.x, extent.x) && InClosedInterval(pz, b.z, extent.z) && py >= b.y &&
        py <= b.y + float(model->sizeY))
      return i;
  }
  return -1;
}

bool DataManager::IsOverlapWithOtherBuilding(Vector3 position, int x, int y, int z, int rotation) const {
  const float angle = rotation == 1 ? 90.0f : rotation == 2 ? 180.0f : rotation == 3 ? 270.0f : 0.0f;
  const Vector3 size = RotatedExtent(x, z, angle);
  const auto overlaps = [](float a, float aExtent, float b, float bExtent) {
    return std::min(a, a + aExtent) <= std::max(b, b + bExtent) && std::min(b, b + bExtent) <= std::max(a, a + aExtent);
  };
  for (const UserData::AutoBuildingSaving& b : UserData.ListAutoBuildingSavings) {
    const ModelTemplate* model = GetModelDefinition(b.Id);
    if (!model) continue;
    const Vector3 extent = RotatedExtent(model->sizeX, model->sizeZ, float(b.Rotation));
    if (overlaps(position.x, size.x, b.x, extent.x) && overlaps(position.z, size.z, b.z, extent.z) &&
        position.y + float(y) >= b.y && position.y <= b.y + float(model->sizeY))
      return true;
  }
  return false;
}

std::vector<std::int32_t> DataManager::GetRemainIndexBit(int id) const {
  if (id < 0 || id >= int(UserData.ListAutoBuildingSavings.size())) return {};
  return UserData.ListAutoBuildingSavings[std::size_t(id)].BitIndexRemaining;
}

const ModelTemplate* DataManager::GetModelDefinition(int id) const {
  if (!_buildingFactory || id < 0 || id >= int(_buildingFactory->BuildingDatas.size())) return nullptr;
  return _buildingFactory->BuildingDatas[std::size_t(id)].ModelDefinition.get();
}

Vector3 DataManager::GetModelPosition(int id) const {
  if (id < 0 || id >= int(UserData.ListAutoBuildingSavings.size())) return {};
  const UserData::AutoBuildingSaving& b = UserData.ListAutoBuildingSavings[std::size_t(id)];
  return {b.x, b.y, b.z};
}

// ---------------------------------------------------------------------------------------------
// Persistence

void DataManager::CopyListsToArrays() {
  UserData.ItemDatas = UserData.ListItemDatas;
  UserData.BuildingUnlocks = UserData.ListBuildingUnlocks;
  UserData.AutoBuildingSavings = UserData.ListAutoBuildingSavings;
}

bool DataManager::SavePlayerData() {
  CopyListsToArrays();
  if (!_saveWorker) return SaveRecordNow();
  HandRecordToWorker();
  return true;
}

bool DataManager::SaveWorld() {
  if (WorldSavesHeld()) return false;
  return _saveWorker ? HandWorldToWorker() : SaveWorldNow();
}

void DataManager::SaveBeforeExit() {
  BeforeExitSave.Invoke();
  if (_saveWorker) _saveWorker->WaitIdle();
  TakeSaveResults();
  CopyListsToArrays();
  SaveRecordNow();
  if (!WorldSavesHeld()) SaveWorldNow();
}

bool DataManager::SaveRecordNow() {
  const bool saved = SaveSystem::SaveData(UserData, SaveFileName, &_recordFailure);
  KeepRecordResult(_recordFailure, saved ? Stonemere::UserData{} : UserData);
  ShowSaveState();
  return saved;
}

bool DataManager::SaveWorldNow() {
  VoxelWorld* world = Environment;
  if (!world) return false;
  const bool saved = world->SaveWorld(&_worldFailure);
  _worldSaveHandedOver = false;
  ShowSaveState();
  return saved;
}

// The copy is what the worker writes; the working lists stay behind (they are not saved), so
// they are moved aside while it is made. The saved arrays were just copied from the lists: the
// copy takes them over rather than copying them again, since they are most of a long-played
// record and the frame that saves pays for every copy (the next save copies the lists anew).
void DataManager::HandRecordToWorker() {
  auto items = std::move(UserData.ListItemDatas);
  auto unlocks = std::move(UserData.ListBuildingUnlocks);
  auto buildings = std::move(UserData.ListAutoBuildingSavings);
  auto savedItems = std::exchange(UserData.ItemDatas, {});
  auto savedUnlocks = std::exchange(UserData.BuildingUnlocks, {});
  auto savedBuildings = std::exchange(UserData.AutoBuildingSavings, {});
  Stonemere::UserData snapshot = UserData;
  snapshot.ItemDatas = std::move(savedItems);
  snapshot.BuildingUnlocks = std::move(savedUnlocks);
  snapshot.AutoBuildingSavings = std::move(savedBuildings);
  UserData.ListItemDatas = std::move(items);
  UserData.ListBuildingUnlocks = std::move(unlocks);
  UserData.ListAutoBuildingSavings = std::move(buildings);
  auto result = std::make_shared<SaveResult<RecordSaved>>();
  _recordSave = result;
  _saveWorker->Submit(SaveSlots::Record, [result, snapshot = std::move(snapshot)]() mutable {
    WriteFailure failure = WriteFailure::Other;
    SaveSystem::SaveData(snapshot, SaveFileName, &failure);
    result->Finish({failure, std::move(snapshot)});
  });
}

bool DataManager::HandWorldToWorker() {
  VoxelWorld* world = Environment;
  if (!world) return false;
  std::function<bool()> work = world->CaptureSave(&_worldFailure);
  if (!work) {
    ShowSaveState();
    return false;
  }
  _saveWorker->Submit(SaveSlots::World, std::move(work));
  _worldSaveHandedOver = true;
  return true;
}

void DataManager::Update() { TakeSaveResults(); }

// A scene that unloads while its record is being written keeps the result: a record that failed
// to save goes on to the next scene. The HUD may be gone already: nothing is shown.
void DataManager::OnDestroy() {
  if (_recordSave) {
    _recordSave->Wait();
    KeepRecordResult(_recordSave->Value().Failure, std::move(_recordSave->Value().Record));
    _recordSave.reset();
  }
  Singleton<DataManager>::OnDestroy();
}

void DataManager::TakeSaveResults() {
  if (_recordSave && _recordSave->Done()) {
    const std::shared_ptr<SaveResult<RecordSaved>> finished = std::move(_recordSave);
    _recordFailure = finished->Value().Failure;
    KeepRecordResult(_recordFailure, std::move(finished->Value().Record));
    ShowSaveState();
  }
  if (!_worldSaveHandedOver) return;
  VoxelWorld* world = Environment;
  const std::optional<WriteFailure> worldResult = world ? world->TakeSaveResult() : std::nullopt;
  if (!worldResult) return;
  _worldFailure = *worldResult;
  _worldSaveHandedOver = world->SaveInFlight();
  ShowSaveState();
}

void DataManager::KeepRecordResult(WriteFailure failure, Stonemere::UserData record) {
  if (failure == WriteFailure::None)
    _unsavedRecord.reset();
  else
    _unsavedRecord = UnsavedRecord{SaveSystem::FilePath(SaveFileName), std::move(record), failure};
}

std::string DataManager::SaveWarningText(WriteFailure failure) {
  const char* reason = "";
  switch (failure) {
    case WriteFailure::DiskFull: reason = ": the disk is full"; break;
    case WriteFailure::ReadOnly: reason = ": the data folder is read-only"; break;
    case WriteFailure::Busy: reason = ": the world save is busy"; break;
    case WriteFailure::None:
    case WriteFailure::Other: break;
  }
  return std::string("Saving failed") + reason + ". Your game keeps running and retries.";
}

void DataManager::ShowSaveState() {
  if (!_saveWarning) return;
  const WriteFailure failure = _recordFailure != WriteFailure::None ? _recordFailure : _worldFailure;
  if (failure != WriteFailure::None) _saveWarning->Text = SaveWarningText(failure);
  (_saveWarningPlate ? *_saveWarningPlate : _saveWarning->GetGameObject()).SetActive(failure != WriteFailure::None);
}

void DataManager::UpdateNameUser(const std::string& name) {
  UserData.NameUser = name;
  if (_nameText) _nameText->Text = name;
}

bool DataManager::HasSavedRecord() {
  if (_unsavedRecord && _unsavedRecord->File == SaveSystem::FilePath(SaveFileName)) return true;
  std::error_code ec;
  return std::filesystem::exists(SaveSystem::FilePath(SaveFileName), ec) ||
         std::filesystem::exists(SaveSystem::BackupPath(SaveFileName), ec);
}

}  // namespace Stonemere
