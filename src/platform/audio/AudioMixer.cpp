/*
 * Turns the decibel level stored for each group into the linear gain the mix multiplies by, with
 * the master volume applied on top.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace Stonemere {

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
  if (name == "Music")
    _musicDb.store(decibels);
  else if (name == "Effects")
    _effectsDb.store(decibels);
  else
    return false;
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
  if (name == "Music")
    decibels = _musicDb.load();
  else if (name == "Effects")
    decibels = _effectsDb.load();
  else
    return false;
  return true;
}

float AudioMixer::DecibelsToGain(float decibels) {
  // NaN counts as silence too, so a bad level cannot spread into the samples; otherwise 0 dB gives
  // 1 and -20 dB gives 0.1.
  if (std::isnan(decibels) || decibels == -INFINITY) return 0.0f;
  return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::Gain(Group group) const {
  const float db = group == Group::Music ? _musicDb.load() : _effectsDb.load();
  return DecibelsToGain(db) * _master.load();
}

}  // namespace Stonemere
