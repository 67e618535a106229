/*
 * Builds the enemies and targets that enemy tests share. MakeEnemy assembles an object, its model
 * and its states while inactive, links them and activates the whole at the end, so components wake
 * with their references set. A test then adds targets on the layer the enemy detects, hands the
 * stance attacks that play the controller's Swing state, and steps frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "enemies/AmbushState.h"
#include "enemies/AttackState.h"
#include "enemies/CharacterStats.h"
#include "enemies/CombatStanceState.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyAttackAction.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyStats.h"
#include "enemies/IdleState.h"
#include "enemies/PursueTargetState.h"
#include "enemies/ResetAnimatorBool.h"
#include "enemies/RotateTowardsTargetState.h"
#include "navigation/NavWorldTest.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace Stonemere::Testing {

// Enemies as the world scene makes them, reduced to what their behaviour needs: a kinematic
// body on the enemies' layer with its collider and a navigation agent, the six linked states, and a model whose controller has an
// idle state (which ends interacting) and one short attack. Targets are characters on their
// own layer with a small sphere.
class EnemyTest : public NavWorldTest {
 protected:
  static constexpr int TargetLayer = 8;

  // Plain pointers to components in the scene: copying the struct makes no second enemy, and the
  // pointers are invalid once the object is destroyed.
  struct Enemy {
    GameObject* Object = nullptr;
    EnemyManager* Manager = nullptr;
    EnemyStats* Stats = nullptr;
    EnemyAnimatorManager* Animation = nullptr;
    IdleState* Idle = nullptr;
    AmbushState* Ambush = nullptr;
    PursueTargetState* Pursue = nullptr;
    CombatStanceState* Stance = nullptr;
    AttackState* Attack = nullptr;
    RotateTowardsTargetState* Rotate = nullptr;
    Rigidbody* Body = nullptr;
  };

  static std::shared_ptr<const AnimatorController> Controller() {
    std::string error;
    // Parsed on the first call and then shared by each enemy, so `error` is filled in on that call
    // only. Being const, it cannot be altered by one test for the next. The Hit event's Time of
    // 0.5 equals the Swing clip's Length.
    static const std::shared_ptr<const AnimatorController> controller = AnimatorController::Parse(R"({
      "Parameters": [{"Name": "Vertical"}, {"Name": "Horizontal"},
                     {"Name": "isInteracting", "Type": "Bool"}, {"Name": "canDoCombo", "Type": "Bool"}],
      "Clips": [{"Name": "Idle", "Length": 1}, {"Name": "Swing", "Length": 0.5, "Loop": false,
                  "Events": [{"Time": 0.5, "Function": "Hit"}]}],
      "States": [{"Name": "Idle", "Clip": "Idle"}, {"Name": "Swing", "Clip": "Swing"}],
      "Default": "Idle",
      "Transitions": [{"From": "Swing", "To": "Idle", "ExitTime": 1, "Duration": 0}]
    })", "test controller", error);
    EXPECT_TRUE(controller) << error;
    return controller;
  }

  // An enemy with its feet at `feet` facing `yaw` degrees; `withAgent` puts it on the mesh.
  Enemy MakeEnemy(Vector3 feet, float yaw = 0.0f, bool withAgent = false) {
    Enemy e;
    GameObject& object = Create("Enemy");
    object.SetActive(false);
    object.Layer = 9;
    object.GetTransform().SetPosition(feet);
    object.GetTransform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    e.Body = &object.AddComponent<Rigidbody>();
    e.Body->IsKinematic = true;
    e.Body->UseGravity = false;
    CapsuleCollider& collider = object.AddComponent<CapsuleCollider>();
    collider.Radius = 0.35f;
    collider.Height = 1.8f;
    // Half the height of 1.8, which puts the bottom of the capsule at the object's origin, so
    // `feet` is where it stands.
    collider.Center = {0.0f, 0.9f, 0.0f};
    if (withAgent) object.AddComponent<NavigationAgent>().stoppingDistance = 1.1f;
    GameObject& model = Create("Model", &object.GetTransform());
    model.AddComponent<Animator>().Controller = Controller();
    e.Animation = &model.AddComponent<EnemyAnimatorManager>();
    ResetAnimatorBool& reset = model.AddComponent<ResetAnimatorBool>();
    // Both strings must match the controller's JSON: "Idle" is a state there and "isInteracting" a
    // Bool parameter.
    reset.StateName = "Idle";
    reset.TargetBool = "isInteracting";
    GameObject& states = Create("States", &object.GetTransform());
    e.Idle = &states.AddComponent<IdleState>();
    e.Ambush = &states.AddComponent<AmbushState>();
    e.Pursue = &states.AddComponent<PursueTargetState>();
    e.Stance = &states.AddComponent<CombatStanceState>();
    e.Attack = &states.AddComponent<AttackState>();
    e.Rotate = &states.AddComponent<RotateTowardsTargetState>();
    // The links form a graph: Idle and Ambush lead to Pursue, Pursue to Stance or Rotate, Stance
    // to Attack or Pursue, Attack to Rotate, Stance or Pursue, and Rotate back to Stance. No link
    // leads back to Idle or Ambush.
    e.Idle->PursueTargetState = e.Ambush->PursueTargetState = e.Pursue;
    // A bit mask, not a layer number: layer 8 gives 1 << 8 = 256. Enemies are on layer 9 and so
    // fall outside it.
    e.Idle->DetectionLayer = e.Ambush->DetectionLayer = 1u << TargetLayer;
    e.Pursue->CombatStanceState = e.Stance;
    e.Pursue->RotateTowardsTargetState = e.Rotate;
    e.Stance->AttackState = e.Attack;
    e.Stance->PursueTargetState = e.Pursue;
    e.Attack->RotateTowardsTargetState = e.Rotate;
    e.Attack->CombatStanceState = e.Stance;
    e.Attack->PursueTargetState = e.Pursue;
    e.Rotate->CombatStanceState = e.Stance;
    e.Stats = &object.AddComponent<EnemyStats>();
    e.Manager = &object.AddComponent<EnemyManager>();
    // Each enemy begins in Idle; a test of the ambush has to set CurrentState itself.
    e.Manager->CurrentState = e.Idle;
    // A fixed seed makes the manager's random choices repeat from run to run.
    e.Manager->SeedRandom(7);
    // The components wake here, so a reference they need on waking must be set above this line.
    object.SetActive(true);
    e.Object = &object;
    return e;
  }

  // The sphere is centred on `at` itself, unlike an enemy's capsule, which rises from its
  // position.
  CharacterStats& MakeTarget(Vector3 at) {
    GameObject& object = Create("Target");
    object.Layer = TargetLayer;
    object.GetTransform().SetPosition(at);
    object.AddComponent<SphereCollider>().Radius = 0.3f;
    return object.AddComponent<CharacterStats>();
  }

  // A point `distance` away from `from` at `degrees` off the +Z axis (positive to the right).
  static Vector3 At(Vector3 from, float degrees, float distance) {
    // At 90 degrees and distance 2 the sine is 1 and the cosine 0, so the result is `from` + (2,
    // 0, 0). The height of `from` is kept.
    const float r = degrees * Mathf::Deg2Rad;
    return from + Vector3{std::sin(r), 0.0f, std::cos(r)} * distance;
  }

  // Returned by value, while a stance lists attacks by pointer: keep the result in a variable
  // before taking its address. All share the Swing animation, so the name, score and distances are
  // what tell them apart.
  static EnemyAttackAction Attack(const char* name, int score, float minDistance = 0.0f, float maxDistance = 3.0f) {
    EnemyAttackAction attack;
    attack.Name = name;
    attack.Animation = "Swing";
    attack.AttackScore = score;
    attack.MinimumDistanceNeededToAttack = minDistance;
    attack.MaximumDistanceNeededToAttack = maxDistance;
    return attack;
  }
};

}  // namespace Stonemere::Testing
