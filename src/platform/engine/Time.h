#pragma once
#include <chrono>
#include <cstdint>

namespace Stonemere {

// Source of real time for the frame loop; tests use ManualClock for deterministic frames.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual double NowSeconds() = 0;
};

class SteadyClock final : public IClock {
 public:
  double NowSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// Advances only when told to, or by a fixed amount every time the engine reads it.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(double autoStep = 0.0) : _autoStep(autoStep) {}
  double NowSeconds() override {
    _now += _autoStep;
    return _now;
  }
  void Advance(double seconds) { _now += seconds; }
  void SetAutoStep(double seconds) { _autoStep = seconds; }

 private:
  double _now = 0.0;
  double _autoStep;
};

// The frame clock every component reads. During fixed steps DeltaTime is the fixed step.
class Time {
 public:
  static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
  static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
  static float FixedDeltaTime() { return _fixedDeltaTime; }
  static float TimeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
  // Scaled seconds since the engine started (the fixed-step time while in a fixed step).
  static double TimeSinceStart() { return _inFixedStep ? _fixedTime : _time; }
  static double UnscaledTimeSinceStart() { return _unscaledTime; }
  static std::int64_t FrameCount() { return _frameCount; }
  static bool InFixedStep() { return _inFixedStep; }
  // Longest frame the engine accounts for, so a stall does not trigger a burst of fixed steps.
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class Engine;
  static void Reset() {
    _deltaTime = _unscaledDeltaTime = 0.0f;
    _time = _unscaledTime = _fixedTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _inFixedStep = false;
  }
  static inline float _deltaTime = 0.0f;
  static inline float _unscaledDeltaTime = 0.0f;
  static inline float _fixedDeltaTime = 0.02f;
  static inline float _timeScale = 1.0f;
  static inline double _time = 0.0;
  static inline double _unscaledTime = 0.0;
  static inline double _fixedTime = 0.0;
  static inline std::int64_t _frameCount = 0;
  static inline bool _inFixedStep = false;
};

}  // namespace Stonemere
