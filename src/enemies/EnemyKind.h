#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace Stonemere {

struct EnemyAttackAction;

// One kind of enemy as content describes it: its model, its animations and sounds, its
// health and how it fights.
struct EnemyKind {
  // One part of the model: a voxel model hung at a joint under the model's root.
  struct Part {
    std::string Path;   // below the model ("Body/Head"), as the animations name it
    std::string Model;  // .vox file in the content folder
    Vector3 Position;   // of the joint in its parent, blocks
    Vector3 Joint{0.5f, 0.0f, 0.5f};  // where the joint sits in the voxel box (fractions)
  };
  std::string Name;
  std::string Animations;  // the model's animator controller in the content folder
  std::vector<Part> Parts;
  bool StartsInAmbush = false;
  int HealthLevel = 10;
  float Speed = 2.5f;    // blocks per second along the navigation mesh
  float Radius = 0.4f;   // of its body
  float Height = 1.8f;
  float DetectionRadius = 20.0f;
  float MaximumAggroRadius = 1.5f;
  bool AllowAIToPerformCombos = false;
  float ComboLikelyHood = 0.0f;
  std::vector<const EnemyAttackAction*> Attacks;
  int SpawnWeight = 1;  // how often it is picked among the kinds
  std::string AttackSound, HurtSound, DeathSound;
};

}  // namespace Stonemere
