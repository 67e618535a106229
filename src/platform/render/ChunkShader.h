#pragma once
#include <array>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/render/BlockVisual.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCommands.h"

namespace Stonemere {

class GlTextureArray;

// The program that draws chunk meshes: makes the corners of the quads (ChunkGpuMesh), shades
// faces by direction and ambient occlusion, moves water surfaces, and fades into the sky
// gradient with distance.
// Owns the element buffer every chunk shares (two triangles per quad).
class ChunkShader {
 public:
  // Every face of every voxel: a chunk can never need more.
  static constexpr int MaxQuadsPerChunk = 16 * 16 * 16 * 6;

  explicit ChunkShader(GpuCommands& gpu) : _gpu(gpu), _variants{{GlProgram(gpu), GlProgram(gpu), GlProgram(gpu)}} {}
  ChunkShader(const ChunkShader&) = delete;
  ChunkShader& operator=(const ChunkShader&) = delete;
  ~ChunkShader();

  bool Init(std::string& error);
  const SharedGpuName& QuadIndices() const { return _quadIndices; }
  // Sets the program and GL state of one pass of the frame; `models` picks the program that
  // also rotates and scales (SetModel).
  void Begin(const FrameView& view, MeshPass pass, const GlTextureArray& atlas, float waveAmplitude, bool models = false);
  // `relativeCorner`: the chunk's lowest corner minus the camera position; `worldCorner` feeds
  // the wave phase so neighbouring chunks' waves join.
  void SetChunk(Vector3 relativeCorner, Vector3 worldCorner);
  // A colour every face is multiplied with and, after Begin for models, their rotation and
  // scale (no translation: that goes to SetChunk). Begin resets both.
  void SetModel(const Matrix4x4& rotationAndScale, Color tint);

 private:
  enum { Chunks, WavingChunks, ModelVariant, VariantCount };
  GpuCommands& _gpu;
  std::array<GlProgram, VariantCount> _variants;
  int _current = Chunks;
  SharedGpuName _quadIndices = std::make_shared<GpuName>();
  bool _waves = false;
};

}  // namespace Stonemere
