#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"

namespace Stonemere {

// The full-screen underwater overlay. It lives on a child of the camera (the player makes it
// and switches it on while the camera is in water) and draws over the scene, below the
// water line only, with the tint, caustic light and fog its material sets. While it is
// shown the scene also fogs into the underwater fog colour instead of the sky.
class UnderwaterPanel : public Component, public SceneDrawer {
 public:
  // The values the water check writes every frame.
  struct Material {
    Color Tint{0.12f, 0.27f, 0.55f, 0.6f};  // the dive colour of the water the camera is in
    float WaterLevel = 0.0f;                 // surface height: nothing above it is tinted
    float CausticsLevel = 99999.0f;          // highest water surface above; caustics fade below it
    float WaveAmplitude = 0.06f;
    Color UnderwaterFogColor{0.08f, 0.2f, 0.36f, 1.0f};
    Color WaterColor{0.15f, 0.35f, 0.7f, 1.0f};
    Matrix4x4 InverseView;  // camera to world, for the realistic variant
    bool Realistic = false;
    float FogDistance = 28.0f;  // how far one sees under water
  };
  Material UnderWaterMat;

  UnderwaterPanel() = default;
  UnderwaterPanel(const UnderwaterPanel& other) : Component(other), UnderWaterMat(other.UnderWaterMat) {}
  ~UnderwaterPanel() override;

  void OnEnable() override;
  void OnDisable() override;
  void Draw(const FrameView& view, ScenePass pass) override;

 private:
  std::unique_ptr<GlProgram> _program;  // made with the renderer's queue on the first draw
  SharedGpuName _vertexArray = std::make_shared<GpuName>();
  bool _tried = false;
  bool _built = false;  // the overlay's program and vertex array are made (or on their way)
};

}  // namespace Stonemere
