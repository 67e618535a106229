#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameCatalogs.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/voxel/BlockTypeList.h"

namespace Stonemere::Testing {

// What the game sets up before its first scene, for tests of whole scenes: the content's
// catalogs (loaded once for the test run), and the input asking the interface of `engine`
// whether a pointer is over it, as the window does.
inline void PrepareForScenes(Engine& engine, InputSystem& input) {
  if (!GameCatalogs::Shared()) {
    BlockTypeList types;
    auto catalogs = std::make_unique<GameCatalogs>();
    std::string error;
    ASSERT_TRUE(types.LoadFile(ContentFolder::File("blocks.json"), error)) << error;
    ASSERT_TRUE(GameCatalogs::Load(ContentFolder::Path(), types, *catalogs, error)) << error;
    GameCatalogs::SetShared(std::move(catalogs));
  }
  input.SetPointerOverInterfaceQuery([&engine](std::int64_t pointer) {
    const EventSystem* events = engine.GetEventSystem();
    return events && events->IsPointerOverGameObject(pointer);
  });
  input.SetTextEntryQuery([&engine] { return engine.GetEventSystem() && engine.GetEventSystem()->TakesText(); });
}

}  // namespace Stonemere::Testing
