#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/voxel/VoxelHit.h"

namespace Stonemere {

class AudioSource;
class Chunk;
class VoxelWorld;
class WorldInputBase;
class WorldUIBase;
struct BlockType;

// The voxel world's character: the base the game's player derives from. The world finds the
// character through its registration, centres chunk loading on it and moves it with the
// floating origin. The base keeps the state flags the game reads, tracks the cell column the
// character stands in, places it out of solid blocks, and holds its default sounds and the
// crosshair settings.
class CharacterControllerBase : public Component {
 public:
  // ---- World links ----
  VoxelWorld* Environment = nullptr;

  // ---- Authored start placement ----
  bool StartOnFlat = true;
  int StartOnFlatIterations = 30;

  // ---- State flags ----
  bool IsInWater = false;
  bool IsSwimming = false;
  bool IsUnderwater = false;
  bool IsUnderground = false;
  bool IsMoving = false;
  bool IsPressingMoveKeys = false;
  bool IsRunning = false;
  bool IsThrusting = false;
  bool IsInteracting = false;
  bool IsFlying = false;  // the world's own flying mode (the game keeps its own)
  bool ManageThrust = false;
  bool ModelBuildPreview = false;

  // ---- Crosshair settings ----
  bool enableCrosshair = true;
  bool autoInvertColors = true;
  float crosshairScale = 0.05f;
  Color crosshairNormalColor{1, 1, 1, 0.9f};
  Color crosshairOnTargetColor{1, 0.9f, 0.3f, 1};
  int crosshairHitLayerMask = -1;
  float crosshairMaxDistance = 30.0f;
  bool changeOnBlock = true;
  bool freeMode = false;
  VoxelHit crosshairHitInfo;
  bool crosshairOnBlock = false;

  // ---- Sounds ----
  AudioSource* m_AudioSource = nullptr;
  std::vector<AudioClipPtr> footstepSounds;
  AudioClipPtr jumpSound, landSound, waterSplashSound;
  const BlockType* VoxelUnder = nullptr;
  int lastPosX = 0, lastPosY = 0, lastPosZ = 0;
  int lastVoxelTypeIndex = -1;

  // ---- Operations the world and the game call ----
  virtual float GetCharacterHeight() const { return _characterHeight; }
  virtual void UpdateLook() {}
  virtual bool isReady() const { return true; }
  virtual void MoveTo(Vector3 newPosition);
  virtual void Move(Vector3 deltaPosition);
  // The character's X or Z cell changed; newPosition is in world coordinates.
  virtual void CharacterChangedXZPosition(Vector3 /*newPosition*/) {}
  virtual void FinishBuilding() {}
  virtual void ModelPreviewCancel() {}
  void SetInteracting(bool value);
  void SetInputController(WorldInputBase* input) { _inputController = input; }
  void SetUIManager(WorldUIBase* ui) { _uiManager = ui; }

  // Puts the character where it is free: onto the column's surface, or (not toSurface) just
  // out of the solid cells it is in. Returns whether it moved.
  bool Unstuck(bool toSurface);
  // Hooks of entering a voxel and standing in or on a harmful block. The shipped block
  // types carry no triggers and no damage, so the base does nothing; subclasses may react.
  virtual void CheckEnterTrigger(Chunk* /*chunk*/, int /*voxelIndex*/) {}
  virtual void CheckDamage(const BlockType& /*type*/) {}
  void ApplyVoxelUnderDamage();
  void RememberNonCollidingPosition(Vector3 position) { _lastNonCollidingPosition = position; }
  Vector3 LastNonCollidingPosition() const { return _lastNonCollidingPosition; }
  void PlayWaterSplashSound();

 protected:
  // The world's part of creation: the audio source and the default clips.
  void InitCharacter();
  // The world's part of the frame step: the column tracking.
  void UpdateCharacter();
  // SetInteracting's game side: the cursor and the input focus.
  virtual void OnInteractingChanged(bool /*value*/) {}
  // Where the character is, in scene coordinates (its object's position).
  virtual Vector3 CharacterPosition() const;

  WorldInputBase* _inputController = nullptr;
  WorldUIBase* _uiManager = nullptr;
  float _characterHeight = 1.8f;

 private:
  bool _hasColumn = false;
  int _columnX = 0, _columnZ = 0;
  Vector3 _lastNonCollidingPosition;
};

}  // namespace Stonemere
