#pragma once

namespace Stonemere {

// Size of the screen in window coordinates, the space pointer positions arrive in. The
// window updates it every frame; headless runs keep the default.
class Screen {
 public:
  static float Width() { return _width; }
  static float Height() { return _height; }
  static void SetSize(float width, float height) {
    _width = width > 1.0f ? width : 1.0f;
    _height = height > 1.0f ? height : 1.0f;
  }

 private:
  static inline float _width = 1280.0f;
  static inline float _height = 720.0f;
};

}  // namespace Stonemere
