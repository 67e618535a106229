/*
 * Keeps the character's position in scene coordinates and converts it to world coordinates to find
 * its cell. UpdateCharacter reports a change of cell column, and Unstuck searches the current
 * column for room and moves through the virtual MoveTo, so a subclass's own placement applies
 * there too. InitCharacter supplies the audio source and clips; without them PlayWaterSplashSound
 * does nothing.
 */
#include "platform/voxel/CharacterControllerBase.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"

namespace Stonemere {

void CharacterControllerBase::MoveTo(Vector3 newPosition) { GetTransform().SetPosition(newPosition); }

void CharacterControllerBase::Move(Vector3 deltaPosition) {
  GetTransform().SetPosition(GetTransform().Position() + deltaPosition);
}

Vector3 CharacterControllerBase::CharacterPosition() const { return GetTransform().Position(); }

void CharacterControllerBase::SetInteracting(bool value) {
  // Set before the hook, which can then read the new state. The hook also runs when the value is
  // unchanged.
  IsInteracting = value;
  OnInteractingChanged(value);
}

void CharacterControllerBase::InitCharacter() {
  m_AudioSource = GetGameObject().GetComponent<AudioSource>();
  if (!m_AudioSource) m_AudioSource = &GetGameObject().AddComponent<AudioSource>();
  const SoundLibrary& sounds = GetScene().GetEngine().Audio().Sounds();
  // Only gaps are filled, so sounds assigned beforehand are kept.
  if (footstepSounds.empty())
    if (AudioClipPtr step = sounds.Get("step_grass")) footstepSounds.push_back(step);
  if (!jumpSound) jumpSound = sounds.Get("jump");
  if (!landSound) landSound = sounds.Get("land");
  if (!waterSplashSound) waterSplashSound = sounds.Get("splash");
}

void CharacterControllerBase::UpdateCharacter() {
  const Vector3d world = FloatingOrigin::SceneToWorld(CharacterPosition());
  // Floor, not a plain cast: -0.5 belongs to cell -1, while a cast would give 0.
  const int x = int(std::floor(world.x)), z = int(std::floor(world.z));
  // The flag makes the first call report even when the character starts in column 0, 0.
  if (_hasColumn && x == _columnX && z == _columnZ) return;
  _hasColumn = true;
  _columnX = x;
  _columnZ = z;
  CharacterChangedXZPosition({float(world.x), float(world.y), float(world.z)});
}

bool CharacterControllerBase::Unstuck(bool toSurface) {
  if (!Environment) return false;
  const Vector3 scene = CharacterPosition();
  const Vector3d world = FloatingOrigin::SceneToWorld(scene);
  const int x = int(std::floor(world.x)), z = int(std::floor(world.z));
  // Whole cells the body needs: a height of 1.8 takes 2.
  const int height = std::max(1, Mathf::CeilToInt(GetCharacterHeight()));
  auto freeAt = [&](int y) {
    for (int dy = 0; dy < height; ++dy)
      if (Environment->IsSolid({x, y + dy, z})) return false;
    return true;
  };
  int y = int(std::floor(world.y));
  if (toSurface) {
    // The lowest free gap above the highest solid cell of the loaded column.
    int top = y;
    // Scans downwards from 256 cells above, so the first solid cell met is the highest. If none is
    // found, top stays at the character's own row.
    for (int probe = y + 256; probe >= y - 256; --probe)
      if (Environment->IsSolid({x, probe, z})) {
        top = probe + 1;
        break;
      }
    // A character in free space at or above the surface stays put. With the highest solid cell at
    // 9, top is 10: from row 12 nothing happens, from a cave at row 4 it goes up to 10.
    if (top <= y && freeAt(y)) return false;
    y = std::max(top, y);
  } else {
    if (freeAt(y)) return false;
    // The count limits the climb to 256 cells, so the loop ends even in a solid column.
    int guard = 0;
    while (!freeAt(y) && guard++ < 256) ++y;
  }
  // The extra 0.01 keeps the feet just above the cell's lower edge, so rounding does not put them
  // in the cell below.
  MoveTo({scene.x, float(y) + 0.01f, scene.z});
  return true;
}

void CharacterControllerBase::ApplyVoxelUnderDamage() {
  if (VoxelUnder) CheckDamage(*VoxelUnder);
}

void CharacterControllerBase::PlayWaterSplashSound() {
  if (m_AudioSource && waterSplashSound) m_AudioSource->PlayOneShot(waterSplashSound);
}

}  // namespace Stonemere
