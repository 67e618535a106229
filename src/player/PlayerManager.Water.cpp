// Water around the player: in water, swimming at the surface or under it, the surface height,
// and the underwater overlay in front of the camera.
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/UnderwaterPanel.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/PlayerManager.h"

namespace Stonemere {

namespace {
constexpr int MaxWaterColumn = 256;  // cells searched upwards for a surface
}

// Builds the panel as a child of the camera, from the template if there is one. Without a camera
// _underwaterOverlay stays null, and CheckWaterStatus then returns at once.
void PlayerManager::InitUnderwaterEffect() {
  if (!_camera) return;
  GameObject& panel = _underwaterPanelTemplate
                          ? GameObject::Instantiate(*_underwaterPanelTemplate, &_camera->GetTransform())
                          : GetScene().CreateObject("UnderwaterPanel", &_camera->GetTransform());
  panel.SetName("UnderwaterPanel");
  panel.GetTransform().SetLocalPosition({0.0f, 0.0f, _camera->NearClipPlane});
  _underwaterOverlay = panel.GetComponent<UnderwaterPanel>();
  if (!_underwaterOverlay) _underwaterOverlay = &panel.AddComponent<UnderwaterPanel>();
  // Starts hidden; CheckWaterStatus shows it when needed.
  panel.SetActive(false);
  _underwaterPanel = &panel;
}

// Works out the water flags afresh from two places: the cell of the body and the point where the
// camera's view begins. The camera's point has priority; the body's cell decides only when that
// point is dry.
void PlayerManager::CheckWaterStatus() {
  if (!Environment || !_camera || !_underwaterOverlay) return;
  UnderwaterPanel::Material& material = _underwaterOverlay->UnderWaterMat;
  // The world has no realistic water: the plain overlay needs no view matrix.
  if (_underwaterPanel)
    _underwaterPanel->GetTransform().SetLocalPosition({0.0f, 0.0f, _camera->NearClipPlane + 0.0001f});
  const Transform& camera = _camera->GetTransform();
  const Vector3 cameraPosition = camera.Position();
  const Vector3 cameraForward = camera.Forward();
  const float nearClip = _camera->NearClipPlane;
  // Saved before the flags are reset, as the splash below needs the change from dry to wet.
  const bool wasInWater = IsInWater;
  IsInWater = IsSwimming = IsUnderwater = false;
  bool panelOn = false;

  const Vector3d characterWorld = FloatingOrigin::SceneToWorld(_currentPosition);
  const Vector3Int characterCell = VoxelWorld::CellOf(characterWorld);
  const Voxel character = Environment->GetVoxel(characterWorld, false);
  const BlockType& characterType = Environment->TypeOf(character);
  Chunk* characterChunk = Environment->GetChunkAt(characterWorld, false);
  const int characterIndex = VoxelWorld::VoxelIndexOfCell(characterCell);
  if (!character.IsEmpty()) {
    CheckEnterTrigger(characterChunk, characterIndex);
    CheckDamage(characterType);
  }
  if (!character.IsEmpty() && characterType.Solid) {
    // Inside a solid block the water test is skipped and the flags stay false; freeing the body
    // comes first. In the other branch the position is noted as a free one.
    Unstuck(false);
  } else {
    RememberNonCollidingPosition(_currentPosition);
    // Taken at the near plane, not the camera's centre, so the overlay switches when the front of
    // the picture crosses the surface.
    const Vector3d probe = FloatingOrigin::SceneToWorld(cameraPosition + cameraForward * nearClip);
    const Voxel probeVoxel = Environment->GetVoxel(probe, false);
    const BlockType& probeType = Environment->TypeOf(probeVoxel);
    if (!probeVoxel.IsEmpty()) {
      CheckEnterTrigger(characterChunk, characterIndex);
      CheckDamage(probeType);
    }
    float caustics;
    if (probeVoxel.WaterLevel > 0) {
      panelOn = true;
      Vector3d at = probe;
      Voxel top = probeVoxel;
      double topY = probe.y;
      int n = 0;
      // Climbs one cell at a time to the last wet cell; at is left on the first cell without
      // water, where the caustics search goes on.
      for (; n < MaxWaterColumn; ++n) {
        at.y += 1.0;
        const Voxel above = Environment->GetVoxel(at, true);
        if (above.WaterLevel == 0) break;
        top = above;
        topY = at.y;
      }
      // Levels run in fifteenths of a cell: level 12 in the cell at height 62 puts the surface at
      // 62.8.
      _waterLevelTop = float(top.WaterLevel) / 15.0f + float(std::floor(topY));
      if (probe.y <= _waterLevelTop)
        IsUnderwater = true;
      else
        IsSwimming = top.WaterLevel > 7;
      material.Tint = probeType.DiveColor.ToColor();
      caustics = _waterLevelTop;
      // Water resting on something above (a roof of blocks) moves the caustics up to it.
      for (int m = 0; m < MaxWaterColumn; ++m) {
        const Voxel above = Environment->GetVoxel(at, true);
        if (above.IsEmpty()) break;
        if (above.WaterLevel > 0) caustics = float(above.WaterLevel) / 15.0f + float(std::floor(at.y));
        at.y += 1.0;
      }
    } else {
      caustics = 99999.0f;
      // The camera is dry here, so the body's own cell has to be more than half full; wading
      // through shallower water is not swimming.
      if (character.WaterLevel >= 8) {
        IsSwimming = true;
        _waterLevelTop = float(character.WaterLevel) / 15.0f + std::floor(_currentPosition.y);
        caustics = _waterLevelTop;
        material.Tint = characterType.DiveColor.ToColor();
      }
    }
    material.WaterLevel = _waterLevelTop;
    material.CausticsLevel = caustics;
    material.WaveAmplitude = Environment->Definition().WaveAmplitude;
    material.UnderwaterFogColor = Environment->Definition().UnderwaterFogColor;
    material.WaterColor = Environment->Definition().WaterColor;
  }
  IsInWater = IsSwimming || IsUnderwater;
  // Plays once on entering; diving from the surface leaves IsInWater true and makes no second
  // splash.
  if (!wasInWater && IsInWater) PlayWaterSplashSound();
  const bool show = panelOn || IsUnderwater;
  if (_underwaterPanel && _underwaterPanel->ActiveSelf() != show) _underwaterPanel->SetActive(show);
}

// Climbs from the pivot to the first cell without water and takes its lower edge. From 60.4 with
// cells 60 and 61 wet it stops at 62.4 and stores 62; a dry pivot gives the edge of its own cell.
// Locomotion measures submergence and the climb onto a bank from this height.
void PlayerManager::CheckDistanceToSurfaceWater() {
  if (!Environment || !_pivot) return;
  const Vector3d pivot = FloatingOrigin::SceneToWorld(_pivot->Position());
  Vector3d at = pivot;
  for (int n = 0; n < MaxWaterColumn && Environment->GetVoxel(at, true).WaterLevel > 0; ++n) at.y += 1.0;
  _positionWaterSurface = float(std::floor(at.y));
}

}  // namespace Stonemere
