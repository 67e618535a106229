#include <gtest/gtest.h>

#include <chrono>
#include <regex>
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
  EXPECT_TRUE(std::regex_match(first, std::regex(R"(stonemere-\d{8}-\d{6}-005\.png)"))) << first;
  EXPECT_NE(first, later);
  EXPECT_LT(first, later);
  EXPECT_EQ(first.substr(0, 25), later.substr(0, 25)) << "the same second";
}

}  // namespace
}  // namespace Stonemere
