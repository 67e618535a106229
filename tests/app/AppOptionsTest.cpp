/*
 * Feeds command lines to the options parser: one with every flag it tests set to a distinct value,
 * then a series of faulty ones that must each give a message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

using namespace Stonemere;

namespace {
// Puts a program name in front, as in a real argv, so callers list flags only. An empty result
// means success; otherwise it holds the error message.
std::optional<std::string> Parse(std::vector<const char*> args, AppOptions& out) {
  args.insert(args.begin(), "stonemere");
  return AppOptions::Parse(int(args.size()), const_cast<char**>(args.data()), out);
}
}  // namespace

TEST(AppOptions, ReadsEveryFlag) {
  // The -7 after --spawn has to be taken as a value although it starts with a dash like a flag.
  AppOptions o;
  ASSERT_FALSE(Parse({"--data-dir", "/tmp/d", "--width", "800", "--height", "600", "--frames", "5", "--screenshot",
                      "x.png", "--headless", "--touch", "--fullscreen", "--scene", "UiDemo", "--soak", "60", "--wall-clock",
                      "--spawn", "-7", "5", "--heavy-auto-save", "--show-dialog", "finish", "--preview-building", "2"},
                     o));
  EXPECT_TRUE(o.HeavyAutoSave);
  EXPECT_EQ(o.ShowDialog, "finish");
  EXPECT_EQ(o.SoakSeconds, 60);
  EXPECT_TRUE(o.SoakWallClock);
  EXPECT_EQ(o.DataDir, "/tmp/d");
  EXPECT_EQ(o.Width, 800);
  EXPECT_EQ(o.Height, 600);
  EXPECT_EQ(o.Frames, 5);
  EXPECT_EQ(o.Screenshot, "x.png");
  EXPECT_TRUE(o.Headless && o.Touch && o.Fullscreen);
  EXPECT_EQ(o.StartScene, "UiDemo");
  EXPECT_EQ(o.SpawnColumn, (Vector2Int{-7, 5}));
  EXPECT_EQ(o.PreviewBuilding, 2);
}

TEST(AppOptions, RejectsBadInputWithAMessage) {
  // Covers missing values, words for numbers, values out of range and unknown names. 4294967296 is
  // 2 to the 32nd, which would wrap to 0 if cut to 32 bits, so it must be refused and not stored.
  // The first list spells out its type so that the rest can be plain braces.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--frames"}, {"--frames", "ten"}, {"--width", "-3"},
                                       {"--bogus"}, {"--data-dir"}, {"--width", "4294967295"},
                                       {"--frames", "99999999999999999999999"}, {"--soak", "0"},
                                       {"--spawn", "3"}, {"--spawn", "3", "north"}, {"--spawn", "3", "4294967296"},
                                       {"--show-dialog", "shop"},
                                       {"--preview-building"}, {"--preview-building", "-1"}, {"--preview-building", "well"}}) {
    AppOptions o;
    auto error = Parse(bad, o);
    ASSERT_TRUE(error.has_value()) << bad[0];
    EXPECT_FALSE(error->empty());
  }
}
