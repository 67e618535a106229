// Footsteps and landing sounds from the block under the player.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/PlayerManager.h"

namespace Stonemere {

// ReadInput calls this while the player moves; _playingLandingSound is the gate that lets the
// sound through. CheckFootstep goes first because it may choose a new _landingSound for the block
// underneath.
void PlayerManager::CheckSoundOnlandStatus() {
  if (!OnGround() || IsInWater || !_playingLandingSound) return;
  CheckFootstep();
  PlayingLandingSound();
  // Closed until the sequence reopens it after the length of landSound, or 0.3 seconds without
  // one. An open gate would restart the sound on each call.
  _playingLandingSound = false;
  StartSequence(ReopenLandingSound(landSound ? landSound->Length() : 0.3f));
}

Sequence PlayerManager::ReopenLandingSound(float seconds) {
  co_await WaitForSeconds{seconds};
  _playingLandingSound = true;
}

void PlayerManager::PlayingLandingSound() {
  if (IsInWater || !m_AudioSource) return;
  m_AudioSource->Clip = _landingSound;
  m_AudioSource->Play();
}

// Two checks save work: the block is looked up only when the whole-number position changes, and
// its sounds are fetched only when the type differs.
void PlayerManager::CheckFootstep() {
  if (OnGround() && Environment) {
    const Vector3 p = GetTransform().Position();
    const int x = int(p.x), y = int(p.y), z = int(p.z);
    if (x != lastPosX || y != lastPosY || z != lastPosZ || !VoxelUnder) {
      lastPosX = x;
      lastPosY = y;
      lastPosZ = z;
      const Vector3d under = FloatingOrigin::SceneToWorld(Vector3{p.x, std::floor(p.y) - 0.5f, p.z});
      const Voxel voxel = Environment->GetVoxel(under, false);
      if (int(voxel.Type) != lastVoxelTypeIndex || !VoxelUnder) {
        lastVoxelTypeIndex = voxel.Type;
        // Over an empty cell the last block and its sounds stay in use.
        if (voxel.Type != Voxel::Empty) {
          const BlockType& type = Environment->TypeOf(voxel);
          // Keeps the address of the type, not a copy, so it is valid only as long as that type
          // is.
          VoxelUnder = &type;
          const SoundLibrary& sounds = GetScene().GetEngine().Audio().Sounds();
          std::vector<AudioClipPtr> footfalls;
          if (AudioClipPtr step = sounds.Get(type.FootfallSound)) footfalls.push_back(step);
          SetFootstepSound(footfalls, sounds.Get(type.JumpSound), sounds.Get(type.LandingSound));
        }
      }
    }
    // Outside the position check, so standing still on a harmful block keeps calling it.
    ApplyVoxelUnderDamage();
  } else if (IsInWater) {
    ApplyVoxelUnderDamage();
  }
}

// Missing clips are handled in two ways: steps and jump keep the previous block's sound, while
// landing goes back to the default landSound.
void PlayerManager::SetFootstepSound(const std::vector<AudioClipPtr>& footStepsSounds, AudioClipPtr jump,
                                     AudioClipPtr land) {
  if (!footStepsSounds.empty()) footstepSounds = footStepsSounds;
  if (jump) jumpSound = std::move(jump);
  _landingSound = land ? std::move(land) : landSound;
}

}  // namespace Stonemere
