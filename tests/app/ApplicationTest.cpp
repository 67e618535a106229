#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Application.h"

namespace Stonemere {
namespace {

// Shots taken within one second (several F2 presses to follow an animation) keep a file each,
// named in the order they were taken.
TEST(ApplicationTest, ScreenshotsWithinOneSecondGetNamesOfTheirOwn) {
  using namespace std::chrono;
  const system_clock::time_point second{seconds{1798243200}};
  const std::string first = Application::ScreenshotName(second + milliseconds{5});
  const std::string later = Application::ScreenshotName(second + milliseconds{350});
  // stonemere-YYYYmmdd-HHMMSS-mmm.png
  EXPECT_EQ(first.size(), 33u) << first;
  EXPECT_EQ(first.substr(0, 10), "stonemere-");
  EXPECT_EQ(first.substr(first.size() - 8), "-005.png");
  EXPECT_NE(first, later);
  EXPECT_LT(first, later);
  EXPECT_EQ(first.substr(0, 25), later.substr(0, 25)) << "the same second";
}

}  // namespace
}  // namespace Stonemere
