/*
 * Checks that the names the SDL input source gives to scancodes can all be looked up on the
 * keyboard, and that a few common keys have the expected names.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Keyboard.h"
#include "platform/input/SdlInputSource.h"

namespace Stonemere {
namespace {

TEST(SdlInputSourceTest, EveryNamedKeyIsAKeyboardControl) {
  const Keyboard keyboard;
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const std::string name = SdlInputSource::KeyName(code);
    // A name that begins this way only numbers the code, so no control is expected for it.
    if (name.rfind("scancode", 0) == 0) continue;
    EXPECT_NE(keyboard.FindKey(name), nullptr) << name << " (scancode " << code << ")";
  }
  const std::pair<SDL_Scancode, const char*> cases[] = {
      {SDL_SCANCODE_5, "5"},         {SDL_SCANCODE_0, "0"},           {SDL_SCANCODE_W, "w"},
      {SDL_SCANCODE_F5, "f5"},       {SDL_SCANCODE_LSHIFT, "leftShift"}, {SDL_SCANCODE_RALT, "rightAlt"},
      {SDL_SCANCODE_SPACE, "space"}, {SDL_SCANCODE_ESCAPE, "escape"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(SdlInputSource::KeyName(code), name);
}

}  // namespace
}  // namespace Stonemere
