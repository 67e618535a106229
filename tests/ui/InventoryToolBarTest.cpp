/*
 * Builds the world HUD over a temporary data folder and works the inventory and the tool bar
 * mostly through their buttons, then reads back slots, counts, marks and the settings file. The
 * constructor saves a player record, and SetUp starts a data manager that loads it and feeds the
 * HUD. A picked inventory entry is put into a tapped slot, and the slot's block id ends up in the
 * settings file. Changing the stock through the helper touches only the record, so the views must
 * be refreshed before they are read.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "app/PlayHud.h"
#include "app/WorldInterface.h"
#include "data/DataManager.h"
#include "data/SaveSlots.h"
#include "data/SaveSystem.h"
#include "data/TempFolder.h"
#include "data/UserDataJson.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SaveWorker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/UITest.h"
#include "ui/InventoryManager.h"
#include "ui/ItemUI.h"
#include "ui/PlaceHolder.h"
#include "ui/TabInventory.h"
#include "ui/ToolBar.h"
#include "ui/ToolBarSettings.h"
#include "ui/UIManager.h"

namespace Stonemere {
namespace {

// Stone, Glass and Bricks with 5, 0 and 2 in stock, on the world scene's HUD, its screens
// registered and the home screen up.
class InventoryToolBarTest : public Testing::UITest {
 protected:
  // The data path and the key are set before the record is saved, since the save goes through
  // both. SetUp runs after this constructor and finds the finished record on disk.
  InventoryToolBarTest() : folder("inventory") {
    SaveSystem::SetPersistentDataPath(folder.Path());
    SaveSystem::SetKey(*SaveKey::FromHex("00112233445566778899aabbccddeeff"));
    for (const char* name : {"Stone", "Glass", "Bricks"}) {
      Item item;
      item.TypeItem = TypeItem::Block;
      // The id is the index the item is about to get: Stone 0, Glass 1, Bricks 2. The stock record
      // below and the ids expected in the tests rely on this match.
      item.ID = int(items.ItemDatas.size());
      item.Name = item.voxelDefinition = name;
      item.Icon = "star";
      items.ItemDatas.push_back(item);
    }
    UserData record;
    record.NameUser = "Tester";
    record.Level = 1;
    record.ItemDatas = {{0, "Stone", 5}, {1, "Glass", 0}, {2, "Bricks", 2}};
    EXPECT_TRUE(SaveSystem::SaveData(record, DataManager::SaveFileName));
  }
  // The key is held statically, so it would otherwise stay set for whichever test runs next in the
  // same process.
  ~InventoryToolBarTest() override { SaveSystem::ClearKey(); }

  // Also called by hand in the restart test, so it must work a second time on the same fixture. It
  // replaces the HUD and the data manager but does not clear the recorded dialogs, sounds and
  // selections.
  void SetUp() override {
    hud = PlayHud::Build(BuildWorldInterface(scene()), items);
    GameObject& dataObject = Create("DataManager");
    // The object stays inactive until the manager has its catalog and flags and the HUD is
    // connected, so nothing that runs on activation sees a half-configured manager.
    dataObject.SetActive(false);
    data = &dataObject.AddComponent<DataManager>();
    data->_itemFactory = &items;
    data->_dontInit = true;
    hud.ConnectTo(*data);
    dataObject.SetActive(true);
    runOut = &Create("RunOutBlock").AddComponent<UIStack>();
    runOut->GetGameObject().SetActive(false);
    // The stand-alone dialog is registered before InitUI and also handed to the inventory, which
    // opens it when a block has run out.
    hud.Manager->_prefabUIStack.push_back(runOut);
    hud.Inventory->_runOutBlock = runOut;
    hud.Inventory->RunOutBlockSetBlock.Add([this](int id) { runOutBlocks.push_back(id); });
    hud.Bar->PlayAudio.Add([this](int id) { sounds.push_back(id); });
    hud.Bar->SlotSelected = [this] { ++slotSelections; };
    hud.Manager->InitUI();
    RunFor(2.1);
  }

  InventoryManager& Inventory() { return *hud.Inventory; }
  ToolBar& Bar() { return *hud.Bar; }
  // The index is not checked; slots run from 0 to 4.
  PlaceHolder& Slot(int i) { return *hud.Bar->PlaceHolder[std::size_t(i)]; }
  ItemUI& Hand(int i) { return *Slot(i).ItemUIHand; }
  ItemUI& Entry(int i) { return *Inventory().Entries()[std::size_t(i)]; }
  // The Step gives the inventory a frame to come up before a test touches its entries.
  void OpenInventory() {
    hud.Manager->PushUIToStack(hud.Inventory->ID());
    Step();
  }
  // Picks inventory entry `entry` and taps slot `slot`, through their buttons.
  void PutInSlot(int entry, int slot) {
    // The first press picks the entry and the second puts it into the slot. With no stock the
    // second press opens the run-out dialog instead, and the pick remains.
    Entry(entry).GetButton()->Press();
    Hand(slot).GetButton()->Press();
  }
  // Edits the loaded record in memory only. Labels keep their old text until something refreshes
  // them, the file changes only on a save, and an id that is not in the record is ignored.
  void SetStock(int id, int amount) {
    for (UserData::ItemData& record : data->UserData.ListItemDatas)
      if (record.Id == id) record.Amount = amount;
  }
  // Returns a marker text for a label that is switched off, so that a hidden count cannot be
  // mistaken for a shown "0".
  static std::string Count(ItemUI& entry) {
    Label* label = entry.AmountLabel();
    return label->GetGameObject().ActiveSelf() ? label->Text : "(hidden)";
  }

  // Declared first, so the folder exists before the other members and is removed after them.
  Testing::TempFolder folder;
  ItemFactory items;
  PlayHud hud;
  DataManager* data = nullptr;
  UIStack* runOut = nullptr;
  std::vector<int> runOutBlocks, sounds;
  int slotSelections = 0;
};

TEST_F(InventoryToolBarTest, SlotsAreKeptAcrossRestartsAndARunOutBlockStaysOut) {
  OpenInventory();
  PutInSlot(0, 0);
  PutInSlot(2, 3);
  PutInSlot(0, 4);
  Step();
  const std::filesystem::path file = folder.Path() / ToolBarSettings::FileName;
  // Stone is in slots 0 and 4 and Bricks in slot 3, and the file lists block ids by slot with -1
  // for an empty one: 0, -1, -1, 2, 0.
  EXPECT_EQ(ToolBarSettings::Load(file).Slots, (std::vector<int>{0, -1, -1, 2, 0}));

  // The next start of the world: a new HUD over the same data folder.
  SetStock(2, 0);
  // The emptied stock has to reach the disk, because the next SetUp loads the record afresh and
  // would otherwise find 2 Bricks again.
  data->SavePlayerData();
  for (GameObject* object : {&hud.Bar->GetGameObject(), &hud.Inventory->GetGameObject(), &data->GetGameObject()})
    GameObject::Destroy(*object);
  // A frame passes between destroying the old objects and building their successors.
  Step();
  SetUp();
  EXPECT_EQ(Hand(0).Item.ID, 0);
  EXPECT_EQ(Hand(0).Item.Name, "Stone");
  EXPECT_EQ(Count(Hand(0)), "5");
  EXPECT_TRUE(Hand(0).Icon()->Enabled());
  EXPECT_FALSE(Hand(1).HasItem());
  EXPECT_FALSE(Hand(3).HasItem()) << "Bricks ran out before the restart";
  EXPECT_EQ(Hand(4).Item.ID, 0);
  // Emptying the slot is also written back, so the file now has -1 where it had 2.
  EXPECT_EQ(ToolBarSettings::Load(file).Slots, (std::vector<int>{0, -1, -1, -1, 0}));
}

TEST_F(InventoryToolBarTest, WithTheRecordsSaveWorkerTheSlotsAreWrittenByIt) {
  SaveWorker& worker = data->GetGameObject().AddComponent<SaveWorker>();
  data->_saveWorker = &worker;
  // SetUp connected the HUD before there was a worker, so it is connected again to make the bar
  // use it.
  hud.ConnectTo(*data);
  std::promise<void> started, release;
  // This job holds the worker until the test releases it, so any later write has to queue behind
  // it. The shared future keeps the lambda copyable.
  worker.Submit(SaveSlots::Record, [&started, released = release.get_future().share()] {
    started.set_value();
    released.wait();
  });
  // Waits until the worker is inside the blocking job; otherwise the slot write could get ahead of
  // it.
  started.get_future().wait();
  OpenInventory();
  PutInSlot(2, 1);
  Step();
  const std::filesystem::path file = folder.Path() / ToolBarSettings::FileName;
  // The file already holds five empty slots from before the pick. A missing file would load as an
  // empty list, so this shows that the old content is still in place.
  EXPECT_EQ(ToolBarSettings::Load(file).Slots, std::vector<int>(5, ToolBarSettings::Empty)) << "written in the frame";
  release.set_value();
  // The file may be read only once the queue has drained. This also ends the blocking job before
  // the promise it refers to goes out of scope.
  worker.WaitIdle();
  EXPECT_EQ(ToolBarSettings::Load(file).Slots, (std::vector<int>{-1, 2, -1, -1, -1}));
}

TEST(ToolBarSettingsTest, BadFilesStartEmptyWithAWarningNamingTheFile) {
  Testing::TempFolder folder("toolbar");
  const std::filesystem::path file = folder.Path() / ToolBarSettings::FileName;
  EXPECT_TRUE(ToolBarSettings::Load(file).Slots.empty()) << "no file";
  // Broken syntax, a wrong type for the list, a wrong type within it, an id below -1, one too
  // large for a 32-bit int, and a root that is not an object. 4294967296 is 2 to the power of 32
  // and would become the valid id 0 if it were cut down to 32 bits.
  for (const char* text : {"{", R"({"Slots": 3})", R"({"Slots": [1, "Stone"]})", R"({"Slots": [1, -2]})",
                           R"({"Slots": [4294967296]})", "[]"}) {
    std::string error;
    ASSERT_TRUE(AtomicFile::Write(file, text, error)) << error;
    // Capturing starts after the file is written, so the single expected line can only come from
    // Load.
    LogCapture log;
    EXPECT_TRUE(ToolBarSettings::Load(file).Slots.empty()) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_NE(log.Lines()[0].Text.find(file.string()), std::string::npos) << log.Lines()[0].Text;
  }
}

TEST_F(InventoryToolBarTest, ListsEveryBlockWithItsStockAndZeroShown) {
  OpenInventory();
  ASSERT_EQ(Inventory().Entries().size(), 3u);
  EXPECT_EQ(Count(Entry(0)), "5");
  // The inventory lists a block with no stock and shows its 0, whereas a slot hides the count.
  EXPECT_EQ(Count(Entry(1)), "0");
  EXPECT_EQ(Count(Entry(2)), "2");
  EXPECT_EQ(Inventory().GetFirstItem(), &Entry(0));
}

TEST_F(InventoryToolBarTest, ThePickedBlockGoesIntoTheTappedSlotWithAFlyingIcon) {
  OpenInventory();
  Entry(0).GetButton()->Press();
  EXPECT_EQ(Inventory().CurrentHoldingItemUI, &Entry(0));
  EXPECT_TRUE(Entry(0).Highlight()->ActiveSelf());
  Hand(2).GetButton()->Press();
  EXPECT_TRUE(Hand(2).HasItem());
  EXPECT_EQ(Hand(2).Item.ID, 0);
  EXPECT_EQ(Hand(2).Item.Name, "Stone") << "the whole catalog entry is copied into the slot";
  EXPECT_EQ(Count(Hand(2)), "5");
  EXPECT_TRUE(Hand(2).Icon()->Enabled());
  EXPECT_EQ(Inventory().CurrentHoldingItemUI, nullptr);
  EXPECT_FALSE(Entry(0).Highlight()->ActiveSelf());
  // Putting a block into a slot starts a separate icon that flies there; the slot itself is
  // already filled while the icon is still on its way.
  GameObject& flying = Inventory()._tempItemUI->GetGameObject();
  EXPECT_TRUE(flying.ActiveSelf());
  RunFor(0.3);
  EXPECT_FALSE(flying.ActiveSelf()) << "the icon hides when its flight ends";
}

TEST_F(InventoryToolBarTest, SameBlockRefreshesAnotherBlockReplacesAndStockIsUntouched) {
  OpenInventory();
  PutInSlot(0, 0);
  // The slot still holds Stone, so putting Stone in again changes nothing but the count, which is
  // read anew from the stock as 4.
  SetStock(0, 4);
  PutInSlot(0, 0);
  EXPECT_EQ(Hand(0).Item.ID, 0);
  EXPECT_EQ(Count(Hand(0)), "4");
  PutInSlot(2, 0);
  EXPECT_EQ(Hand(0).Item.ID, 2);
  EXPECT_EQ(Count(Hand(0)), "2");
  EXPECT_EQ(InventoryManager::FindStock(0)->Amount, 4) << "the replaced block is not returned anywhere";
}

TEST_F(InventoryToolBarTest, AnEmptyStockOpensTheRunOutDialogAndKeepsThePick) {
  OpenInventory();
  PutInSlot(1, 0);
  EXPECT_EQ(runOutBlocks, std::vector<int>{1});
  EXPECT_EQ(hud.Manager->Top(), runOut);
  EXPECT_FALSE(Hand(0).HasItem());
  // The pick is kept, unlike after a successful placement, which clears it.
  EXPECT_EQ(Inventory().CurrentHoldingItemUI, &Entry(1));
}

TEST_F(InventoryToolBarTest, TapsWithNothingOrASlotEntryPickedDoNothing) {
  OpenInventory();
  Hand(0).GetButton()->Press();
  EXPECT_FALSE(Hand(0).HasItem());
  // Picks the entry of a slot rather than one from the inventory list. Placing it must neither
  // fill the other slot nor open the run-out dialog.
  Inventory().ToggleItem(&Hand(1));
  Inventory().ToggleItemToHand(&Slot(0));
  EXPECT_FALSE(Hand(0).HasItem());
  EXPECT_TRUE(runOutBlocks.empty());
}

TEST_F(InventoryToolBarTest, TheLastBlockEmptiesEverySlotHoldingItButTheInventoryShowsZero) {
  OpenInventory();
  PutInSlot(2, 0);
  PutInSlot(2, 1);
  SetStock(2, 1);
  // Slots show the stock and hold no amount of their own, so one Brick reads as 1 in both.
  Bar().UpdateAmounts();
  EXPECT_EQ(Count(Hand(0)), "1");
  EXPECT_EQ(Count(Hand(1)), "1") << "two slots with one block show the same stock";
  SetStock(2, 0);
  Bar().UpdateAmounts();
  // The bar refreshes its slots only; the inventory entry is refreshed on its own here.
  Entry(2).UpdateAmount();
  for (int slot : {0, 1}) {
    EXPECT_FALSE(Hand(slot).HasItem());
    EXPECT_EQ(Hand(slot).Item.ID, -1);
    EXPECT_EQ(Count(Hand(slot)), "(hidden)") << "a slot never shows 0";
    EXPECT_FLOAT_EQ(Hand(slot).Icon()->Tint.a, 0.0f);
  }
  EXPECT_EQ(Count(Entry(2)), "0");
}

TEST_F(InventoryToolBarTest, SlotsSwitchBetweenPlayAndInventoryModes) {
  // Play mode means that the select button of each slot works, the button of the block inside it
  // is off, and the button that opens the inventory is visible. The inventory swaps all three.
  auto inPlayMode = [&] {
    for (PlaceHolder* slot : Bar().PlaceHolder)
      if (slot->IsInInventory() || !slot->_buttonSelect->Interactable() || slot->ItemUIHand->GetButton()->Enabled())
        return false;
    return Bar()._inventoryButton->GetGameObject().ActiveSelf();
  };
  EXPECT_TRUE(inPlayMode());
  EXPECT_TRUE(Bar().GetGameObject().ActiveSelf()) << "the bar is shown with the HUD";
  Bar()._inventoryButton->Press();
  EXPECT_EQ(hud.Manager->Top(), hud.Inventory);
  EXPECT_TRUE(Bar().GetGameObject().ActiveSelf()) << "and with the inventory";
  EXPECT_FALSE(Bar()._inventoryButton->GetGameObject().ActiveSelf());
  for (PlaceHolder* slot : Bar().PlaceHolder) {
    EXPECT_TRUE(slot->IsInInventory());
    EXPECT_FALSE(slot->_buttonSelect->Interactable());
    EXPECT_TRUE(slot->ItemUIHand->GetButton()->Interactable());
  }
  Inventory()._closeInventory->Press();
  EXPECT_EQ(hud.Manager->Top(), hud.Home);
  EXPECT_TRUE(inPlayMode());
}

TEST_F(InventoryToolBarTest, SelectingASlotMarksItOnlyWhenItHoldsABlock) {
  OpenInventory();
  PutInSlot(0, 1);
  Inventory().CloseInventory();
  Slot(1)._buttonSelect->Press();
  EXPECT_EQ(Bar().CurrentPlaceholder(), 1);
  EXPECT_EQ(slotSelections, 1);
  EXPECT_TRUE(Slot(1).IsMarked());
  EXPECT_EQ(sounds, std::vector<int>{ToolBar::ClickSound});
  Slot(3)._buttonSelect->Press();
  EXPECT_EQ(Bar().CurrentPlaceholder(), 3);
  EXPECT_FALSE(Slot(1).IsMarked());
  EXPECT_FALSE(Slot(3).IsMarked()) << "an empty slot shows no mark";
  // From slot 3, four steps back give -1, which wraps to 4, the last of the five slots.
  Bar().CycleCurrentPlaceholder(-4);
  EXPECT_EQ(Bar().CurrentPlaceholder(), 4) << "the wheel wraps round";
}

// The player's building actions see the bar only through its link.
TEST_F(InventoryToolBarTest, TheBuildingLinkGivesTheCurrentSlotsBlockAndMarksOnlyThatSlot) {
  OpenInventory();
  PutInSlot(2, 1);
  PutInSlot(0, 3);
  Inventory().CloseInventory();
  // Held as the link type, so the calls below go through the interface alone.
  ToolBarLink& link = Bar();
  struct Case {
    int slot;
    const char* block;  // null: nothing in hand
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "Bricks"}, Case{3, "Stone"}, Case{4, nullptr}}) {
    SCOPED_TRACE(c.slot);
    Bar().SetCurrentPlaceholder(c.slot);
    const Item* hand = link.BlockInHand();
    // Stops the test on a mismatch, so the block is compared only when there is one.
    ASSERT_EQ(hand != nullptr, c.block != nullptr);
    if (hand) {
      EXPECT_EQ(hand->voxelDefinition, c.block);
    }
    link.MarkCurrentSlot();
    // Checks all the slots, not just the current one, so a mark left over from an earlier case
    // would be noticed. With an empty current slot none may be marked.
    for (int i = 0; i < int(Bar().PlaceHolder.size()); ++i)
      EXPECT_EQ(Slot(i).IsMarked(), i == c.slot && c.block) << "slot " << i;
    link.UnmarkSlots();
    for (PlaceHolder* slot : Bar().PlaceHolder) EXPECT_FALSE(slot->IsMarked());
  }
  SetStock(2, 7);
  link.UpdateAmounts();
  EXPECT_EQ(Count(Hand(1)), "7");
}

TEST_F(InventoryToolBarTest, ATabSwitchRebuildsTheSameListAndForgetsAPickItDestroyed) {
  OpenInventory();
  Entry(2).GetButton()->Press();
  Inventory().CurrentTabInventory(1);
  // The old entries must be gone after this frame; if they lingered, the content would have six
  // children instead of three.
  Step();
  EXPECT_EQ(Inventory().CurrentTabInventory(), 1);
  EXPECT_EQ(Inventory().Entries().size(), 3u);
  EXPECT_EQ(Inventory()._content->GetTransform().ChildCount(), 3);
  // The picked entry was destroyed with the old list, so keeping the pointer would leave it
  // dangling.
  EXPECT_EQ(Inventory().CurrentHoldingItemUI, nullptr);
  EXPECT_FALSE(Inventory()._highlightTab[0]->GetGameObject().ActiveSelf());
  // The rebuilt entries must be wired up as well: picking and placing still works with them.
  PutInSlot(2, 0);
  EXPECT_EQ(Hand(0).Item.ID, 2);
}

}  // namespace
}  // namespace Stonemere
