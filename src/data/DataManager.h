#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BuildingFactory.h"
#include "data/ItemFactory.h"
#include "data/LevelData.h"
#include "data/Singleton.h"
#include "data/TypeCoin.h"
#include "data/UserData.h"
#include "platform/engine/Event.h"
#include "platform/engine/SaveResult.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/WriteFailure.h"
#include "platform/math/Vector3.h"
#include "data/FROM.h"

namespace Stonemere {

class Button;
class GameObject;
class Label;
class SaveWorker;
class Slider;
class VoxelWorld;

// Owns the one live player record and is the only way the game changes it: coins and gems,
// experience and levels, block stock and the buildings placed in the world. Loads (or creates)
// the record when it is created, reconciles it with the catalogs, and keeps the HUD's counters
// current.
//
// The screens and services it drives but does not own are reached through the events below;
// the scene connects each to the real one (an unconnected event simply does nothing).
class DataManager : public Singleton<DataManager> {
 public:
  static constexpr const char* SaveFileName = "SaveData";
  static constexpr std::int32_t NewStockAmount = 300;
  static constexpr float RatingDelaySeconds = 5.0f;
  static constexpr float ResumeDelaySeconds = 2.0f;
  static constexpr float AdsGateDelaySeconds = 2.0f;
  // Sound list ids (the sound table of the scene).
  static constexpr int ClickSound = 0;
  static constexpr int LevelUpSound = 3;
  static constexpr int CoinSound = 4;

  Stonemere::UserData UserData;
  Label* GoldText = nullptr;
  Label* GemText = nullptr;
  // Completion dialogs closed since the rating panel was last offered; not saved.
  int CountAfterAmountBuildingShowPopupRate = 0;

  // Scene-authored. The data manager sits below the interface, so the screens it opens are
  // links the scene builder sets, each pushing its screen onto the screen stack; an unset link
  // opens nothing.
  Button* _toggleShopCoinGold = nullptr;
  Button* _toggleShopCoinGem = nullptr;
  std::function<void()> _shopCoin;
  // The screen stack's GetTrackingFromUIStack: where the player is, for the shop-toggle event.
  std::function<FROM()> _trackingFromUIStack;
  const BuildingFactory* _buildingFactory = nullptr;
  const ItemFactory* _itemFactory = nullptr;
  const LevelData* _levelData = nullptr;
  Slider* _expSlider = nullptr;
  Label* _level = nullptr;
  Label* _expText = nullptr;
  Label* _nameText = nullptr;
  Label* _debugText = nullptr;
  std::function<void()> _popupLevel;
  std::function<void()> _runOutBlock;
  std::function<void()> _notEnoughCoin;
  std::function<void()> _ratingPanel;
  // The line telling the player that saving fails; shown while it does, hidden once a save works.
  Label* _saveWarning = nullptr;
  GameObject* _saveWarningPlate = nullptr;  // what is shown and hidden; the label itself when unset
  // Where saves are written, off the main thread; without one they are written at once.
  SaveWorker* _saveWorker = nullptr;
  VoxelWorld* Environment = nullptr;  // the world whose chunks are saved; the scene builder links it
  bool _dontInit = false;

  // The calls into screens and services, in the order the data manager makes them.
  Event<int> RunOutBlockSetBlock;            // RunOutBlock.SetBlock(block id), after its screen is pushed
  Event<int> PopupLevelInitLevel;            // PopupLevel.InitLevel(last level), before its screen is pushed
  Event<TypeCoin, FROM> NotEnoughCoinSetCoinNeed;  // NotEnoughCoin.SetCoinNeed(currency, origin), after it is pushed
  Event<int> CoinShopActiveTargetTab;        // CoinShop.ActiveTargetTab(1 coins, 2 gems), after it is pushed
  Event<TypeCoin, FROM> ToggleShopCoinReported;  // the shop-toggle analytics event of a HUD coin button
  Event<int> PlayAudio;                      // SoundManager.PlayAudio(id)
  Event<bool> AdsGateChanged;                // AdManager.ShowAds = value
  Event<int> BeginBuilding;                  // PlayerManager.BeginBuilding(building index)
  Event<> LoadTutorialScene;                 // Loader.Load(TutorialScene), for a new player

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  // Takes the results of saves written on the save worker.
  void Update() override;
  void OnDestroy() override;
  // Losing focus, pausing and quitting save the record and the world: nothing played since the
  // last auto-save is lost when the game is closed.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  bool ShowAds() const { return _showAds; }
  void SetShowAds(bool value);

  // Coins and gems.
  bool TakeCoin(int amount, TypeCoin type);
  // The shortage dialog for a purchase refused for want of `type`, opened from `from`.
  void ShowNotEnoughCoin(TypeCoin type, FROM from);
  // The run-out dialog for block `id` (what an empty stock opens).
  void ShowRunOutBlock(int id);
  void AddCoin(int amount, TypeCoin type);
  float GetCoin(TypeCoin type) const;

  // Experience and levels.
  void AddExp(int amount);
  void CheckLevel();

  // Block stock.
  bool TakeBlock(int id);
  bool TakeBlock(std::string_view name);
  void CheckBlock(int id);
  void CheckBlock(std::string_view name);
  void AddBlock(int id, int amount);
  void AddBlock(std::string_view name, int amount);

  // Buildings placed in the world; an id is an index into ListAutoBuildingSavings unless it
  // is called a catalog id.
  void AddAutoBuilding(Vector3 position, int rotation, int id, std::vector<std::int32_t> indexRemaining,
                       std::vector<std::int32_t> bitWaiting);
  int GetBuilding(Vector3 position) const;
  bool IsOverlapWithOtherBuilding(Vector3 position, int x, int y, int z, int rotation) const;
  std::vector<std::int32_t> GetRemainIndexBit(int id) const;
  // The model of catalog building `id`; null when the catalog has no such entry.
  const ModelTemplate* GetModelDefinition(int id) const;
  Vector3 GetModelPosition(int id) const;
  // Extent (ex, ez) of a size turned about the vertical axis, in 32-bit floats like placement.
  static Vector3 RotatedExtent(int sizeX, int sizeZ, float degrees);

  // Persistence. A failed save is logged where it failed and shown to the player until a save
  // works again; the record stays in memory meanwhile, also across a scene load.
  // With a save worker, the record (or the world's changed chunks) is captured now and written
  // there: true then says it was handed over, and its result arrives in a later frame.
  bool SavePlayerData();
  // The voxel world's own save of its changed chunks (logged there when it fails).
  bool SaveWorld();
  // Both, written before this returns (after what the save worker still has): the game ends.
  // BeforeExitSave runs first, for what must be finished to be in it.
  void SaveBeforeExit();
  Event<> BeforeExitSave;
  // While held (a building is being taken down cell by cell), SaveWorld writes nothing: a saved
  // half-removed building would have no record left to finish it from.
  void HoldWorldSaves(bool hold) { _worldSavesHeld += hold ? 1 : -1; }
  bool WorldSavesHeld() const { return _worldSavesHeld > 0; }
  // A world save handed to the save worker is still being written.
  bool WorldSaveInFlight() const { return _worldSaveHandedOver; }
  // A save handed to the save worker is being written, or its result is still to be taken.
  bool SaveHandedOver() const { return _recordSave != nullptr || _worldSaveHandedOver; }
  bool SavingFails() const { return _recordFailure != WriteFailure::None || _worldFailure != WriteFailure::None; }
  // What the player is told while saves fail for this reason.
  static std::string SaveWarningText(WriteFailure failure);
  // Sets the record's name and the HUD's name label.
  void UpdateNameUser(const std::string& name);
  // Whether a start-up would find a player record: its save, the save's backup, or a record kept
  // in memory because its save failed.
  static bool HasSavedRecord();

  int LastLevel() const { return _lastLevel; }
  // The HUD text of a balance: the float's shortest form, without a fraction when whole.
  static std::string BalanceText(float balance);

 private:
  void LoadOrCreateRecord();
  void RepairLoadedRecord(Stonemere::UserData& record, const std::filesystem::path& file);
  void ReconcileStock();
  void ReconcileBuildingUnlocks();
  void CreateNewPlayer();
  void InitHud();
  void RefreshCoinText(TypeCoin type);
  void RefreshLevelHud();
  void OpenCoinShopFromHud(TypeCoin type);
  void SetCoinButtonsInteractable(bool interactable);
  static void PushScreen(const std::function<void()>& screen);
  // Experience span of `level` (ExpNeed of its entry minus the previous one); none past the table.
  std::optional<int> ExpSpan(int level) const;
  UserData::ItemData* FindStock(int id);
  UserData::ItemData* FindStock(std::string_view name);

  void ShowSaveState();
  void CopyListsToArrays();
  bool SaveRecordNow();
  bool SaveWorldNow();
  void HandRecordToWorker();
  bool HandWorldToWorker();
  void TakeSaveResults();
  void KeepRecordResult(WriteFailure failure, Stonemere::UserData record);

  Sequence ShowRatingLater();
  Sequence ResumeTimedCompletionLater(int index);
  Sequence OpenAdsGateLater();

  bool _showAds = false;
  int _lastLevel = 0;
  WriteFailure _recordFailure = WriteFailure::None;
  WriteFailure _worldFailure = WriteFailure::None;
  struct RecordSaved {
    WriteFailure Failure = WriteFailure::Other;
    Stonemere::UserData Record;
  };
  std::shared_ptr<SaveResult<RecordSaved>> _recordSave;  // the newest record handed to the worker
  bool _worldSaveHandedOver = false;
  int _worldSavesHeld = 0;

  // The record whose last save failed, kept for the next scene's data manager: what is on disk
  // is older than it (or missing, for a new player who would otherwise start over and over).
  struct UnsavedRecord {
    std::filesystem::path File;
    Stonemere::UserData Record;
    WriteFailure Failure = WriteFailure::Other;
  };
  static inline std::optional<UnsavedRecord> _unsavedRecord;
};

}  // namespace Stonemere
