/*
 * Checks how the advert settings are read from JSON: a full valid document gives its values, and a
 * damaged one gives no settings but an error that names the file and the field. Each refusal
 * starts from the same valid document and changes one value, so the error can only come from that
 * value. The last test loads the real settings file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ConfigFolder.h"
#include "services/AdsSettings.h"

namespace Stonemere {
namespace {

nlohmann::json ValidSettings() {
  return {{"sdkKey", std::string(86, 'A')},
          {"interstitialAdUnitId", "0123456789abcdef"},
          {"rewardedAdUnitId", "fedcba9876543210"},
          {"bannerAdUnitId", "00112233445566aa"},
          {"houseAds", {{"fillRate", 0.5}, {"failEveryLoad", true}, {"seed", 7}}}};
}

TEST(AdsSettingsTest, ReadsTheKeyTheUnitsAndTheHouseAdverts) {
  std::string error;
  const auto s = AdsSettings::FromJson(ValidSettings().dump(), "ads.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->RewardedAdUnitId, "fedcba9876543210");
  EXPECT_EQ(s->House.FillRate, 0.5);
  EXPECT_TRUE(s->House.FailEveryLoad);
  EXPECT_EQ(s->House.Seed, 7u);
}

// A bad value is refused with the file and the field named, and the key never appears in it.
TEST(AdsSettingsTest, RefusesValuesOfTheWrongShapeWithoutRepeatingThem) {
  struct Case {
    const char* Field;
    nlohmann::json Value;
  };
  // 86 characters, the accepted length, with one that is not allowed at the end. The next case is
  // one character too short, so length and content are checked apart.
  const std::string secretKey = std::string(85, 'S') + "!";
  const Case cases[] = {
      {"sdkKey", secretKey},
      {"sdkKey", std::string(85, 'S')},
      {"interstitialAdUnitId", "0123456789ABCDEF"},
      {"rewardedAdUnitId", "0123456789abcde"},
      {"bannerAdUnitId", 12},
  };
  for (const Case& c : cases) {
    nlohmann::json settings = ValidSettings();
    // The unit ids fail for capital letters, for 15 digits instead of 16, and for being a number
    // instead of a string.
    settings[c.Field] = c.Value;
    std::string error;
    EXPECT_FALSE(AdsSettings::FromJson(settings.dump(), "config/ads.json", error)) << c.Field;
    EXPECT_NE(error.find("config/ads.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.Field), std::string::npos) << error;
    // Eight characters in a row are enough to find, so an error that quotes just a part of the key
    // fails too.
    EXPECT_EQ(error.find("SSSSSSSS"), std::string::npos) << error;
  }
  std::string error;
  nlohmann::json settings = ValidSettings();
  // A fill rate above 1 is refused, and the error gives the path through the nested object, not
  // the bare field name.
  settings["houseAds"]["fillRate"] = 1.5;
  EXPECT_FALSE(AdsSettings::FromJson(settings.dump(), "ads.json", error));
  EXPECT_NE(error.find("houseAds.fillRate"), std::string::npos) << error;
}

TEST(AdsSettingsTest, TheShippedSettingsLoad) {
  std::string error;
  EXPECT_TRUE(AdsSettings::Load(ConfigFolder::File(AdsSettings::FileName), error)) << error;
}

}  // namespace
}  // namespace Stonemere
