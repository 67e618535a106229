#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace Stonemere {

// The deployment settings of the adverts, from `ads.json` in the config folder: the ads service
// key, the three ad units and how the desktop's house adverts behave. The key is a secret: it is
// handed to the ads service and never written anywhere.
struct AdsSettings {
  static constexpr const char* FileName = "ads.json";
  static constexpr std::size_t SdkKeyLength = 86;
  static constexpr std::size_t AdUnitIdLength = 16;

  std::string SdkKey;
  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string BannerAdUnitId;

  // The house adverts: how often a load fills, a switch that fails every load (to watch the
  // retries), the seed of the fill draws, and the times of the full-screen adverts.
  struct HouseAds {
    double FillRate = 1.0;
    bool FailEveryLoad = false;
    std::uint32_t Seed = 1;
    float LoadSeconds = 1.0f;
    float CloseAfterSeconds = 5.0f;
    float RewardSeconds = 15.0f;
    double RevenuePerImpression = 0.004;
    std::string NetworkName = "House Ads";
  } House;

  // Null with `error` naming the file and the problem.
  static std::optional<AdsSettings> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<AdsSettings> FromJson(const std::string& text, const std::string& file, std::string& error);
};

}  // namespace Stonemere
