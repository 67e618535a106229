#pragma once
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"

namespace Stonemere {

// Distance fog: the fraction of fog at squared distance d² is clamp((d² − StartSquared) / Range).
// The world writes it as the vector (f², D² − f²) from its fog distance D and fall-off f/D.
struct FogSettings {
  float StartSquared = 60.0f * 60.0f;
  float Range = 120.0f * 120.0f - 60.0f * 60.0f;
};

// What every scene drawer needs to know about the frame being drawn. Scene drawers work
// camera-relative: they subtract CameraPosition from their own positions and use
// RelativeViewProjection, which keeps precision far from the scene origin.
struct FrameView {
  Matrix4x4 ViewProjection;          // scene coordinates to clip space
  Matrix4x4 RelativeViewProjection;  // camera-relative scene coordinates to clip space
  Vector3 CameraPosition;
  Vector3 CameraForward;
  float NearClip = 0.3f;
  Color SkyTop, SkyHorizon;
  FogSettings Fog;
  Color FogColour{0, 0, 0, 0};  // alpha 1 replaces the sky as the fog colour (under water)
  float Time = 0.0f;  // seconds since start, for animated surfaces
  int Width = 1, Height = 1;
};

// The scene passes, drawn in this order after the sky and before the interface.
enum class ScenePass { Opaque, Cutout, Transparent, Overlay };

// Anything that draws into the scene registers one of these with the renderer.
class SceneDrawer {
 public:
  virtual ~SceneDrawer() = default;
  virtual void Draw(const FrameView& view, ScenePass pass) = 0;
};

}  // namespace Stonemere
