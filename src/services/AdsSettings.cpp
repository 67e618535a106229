/*
 * Turns JSON text into a complete AdsSettings, or into null with the problem in `error`. Load
 * reads the text from a file and passes it to FromJson, which also works alone on text already in
 * memory. The key and the three unit ids go through NeedShaped, which checks length and
 * characters; the house advert values go through Get with the struct's own defaults. A
 * JsonFields::Error raised on the way ends in FromJson's catch.
 */
#include "services/AdsSettings.h"

#include <algorithm>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {

// Spelled out as ASCII ranges because isalnum depends on the locale and must not be given a
// negative char.
bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The value itself never goes into the message: the key is a secret.
std::string NeedShaped(const JsonFields& fields, const char* field, std::size_t length, bool (*allowed)(char),
                       const char* shape) {
  const std::string value = fields.Need<std::string>(field);
  // The length test is what turns down an empty text, since all_of is true for an empty range. As
  // an ad unit, "0123456789abcdef" passes, while "0123456789ABCDEF" has the right length but fails
  // on its capitals.
  if (value.size() != length || !std::all_of(value.begin(), value.end(), allowed)) fields.Fail(field, shape);
  return value;
}

}  // namespace

std::optional<AdsSettings> AdsSettings::Load(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (!AtomicFile::Read(file, text, error)) {
    error = "the ads settings are missing: " + error;
    return std::nullopt;
  }
  return FromJson(text, file.string(), error);
}

std::optional<AdsSettings> AdsSettings::FromJson(const std::string& text, const std::string& file, std::string& error) {
  try {
    const nlohmann::json document = JsonFields::Parse(text, file);
    const JsonFields root = JsonFields::Root(document, file);
    AdsSettings s;
    // The shape texts repeat SdkKeyLength and AdUnitIdLength as plain numbers, so a changed length
    // needs its text changed too.
    s.SdkKey = NeedShaped(root, "sdkKey", SdkKeyLength, IsKeyCharacter, "must be 86 letters, digits, '-' or '_'");
    const char* unitShape = "must be 16 lowercase hexadecimal digits";
    s.InterstitialAdUnitId = NeedShaped(root, "interstitialAdUnitId", AdUnitIdLength, IsLowerHex, unitShape);
    s.RewardedAdUnitId = NeedShaped(root, "rewardedAdUnitId", AdUnitIdLength, IsLowerHex, unitShape);
    s.BannerAdUnitId = NeedShaped(root, "bannerAdUnitId", AdUnitIdLength, IsLowerHex, unitShape);
    const JsonFields house = root.Object("houseAds");
    HouseAds& h = s.House;
    h.FillRate = house.Get("fillRate", h.FillRate, 0.0, 1.0);
    h.FailEveryLoad = house.Get("failEveryLoad", h.FailEveryLoad);
    h.Seed = house.Get("seed", h.Seed);
    h.LoadSeconds = house.Get("loadSeconds", h.LoadSeconds, 0.0f, 60.0f);
    h.CloseAfterSeconds = house.Get("closeAfterSeconds", h.CloseAfterSeconds, 0.0f, 60.0f);
    h.RewardSeconds = house.Get("rewardSeconds", h.RewardSeconds, 0.0f, 120.0f);
    h.RevenuePerImpression = house.Get("revenuePerImpression", h.RevenuePerImpression, 0.0, 100.0);
    h.NetworkName = house.Get("networkName", h.NetworkName);
    return s;
  } catch (const JsonFields::Error& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace Stonemere
