/*
 * Builds a world scene's enemies and links their fights with the player. BuildEnemies loads the
 * content and gives the spawner two callbacks: SpawnEnemy runs MakeEnemy, which assembles body,
 * model, states, stats, health bar and manager on an inactive object before waking it, and
 * RemovingEnemy clears up the bar. Blows pass both ways through callbacks too: a swing finds its
 * enemy with StruckEnemy and damages its EnemyStats, while a landed attack reaches the player's
 * rigid body through PushPlayer. All enemies share one EnemyAssets cache, owned by the SpawnEnemy
 * callback. ConnectPlayerStrike needs the spawner from a BuildEnemies call that did not return
 * null.
 */
#include "app/EnemiesBuilder.h"

#include <algorithm>
#include <map>
#include <memory>

#include "app/PlayHud.h"
#include "app/PlayerRig.h"
#include "building/PlayerActions.h"
#include "enemies/AmbushState.h"
#include "enemies/AttackState.h"
#include "enemies/CharacterStats.h"
#include "enemies/CombatStanceState.h"
#include "enemies/EnemyAnimatorManager.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemyLocomotion.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySpawner.h"
#include "enemies/EnemyStats.h"
#include "enemies/IdleState.h"
#include "enemies/PursueTargetState.h"
#include "enemies/ResetAnimatorBool.h"
#include "enemies/RotateTowardsTargetState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFactory.h"
#include "platform/voxel/FloatingOrigin.h"
#include "platform/voxel/VoxFile.h"
#include "platform/voxel/VoxelWorld.h"
#include "ui/UIEnemyHealthBar.h"

namespace Stonemere {

namespace {

constexpr int PlayerLayer = 8;  // what enemies look for
constexpr int EnemyLayer = 9;   // what the player's swing strikes
constexpr float VoxelSize = 1.0f / 16.0f;  // enemy models are sixteenth-block voxels, like the player's
constexpr float HearingDistance = 32.0f;   // an enemy's sounds fade out over this many blocks

// What several enemies of a kind share, loaded once: their animator controllers and the
// voxels of their parts.
class EnemyAssets {
 public:
  EnemyAssets(std::shared_ptr<const EnemyContent> content, const VoxelWorld& world)
      : Content(std::move(content)), _world(world) {}

  // Keeps the parsed kinds alive: the spawner holds a plain pointer to this content, and each
  // enemy's callbacks hold references to their kind.
  std::shared_ptr<const EnemyContent> Content;

  std::shared_ptr<const AnimatorController> Controller(const std::string& file) {
    // The entry is made before loading and stays when loading fails, so a bad file is tried and
    // logged once and later calls get the stored null.
    auto [it, added] = _controllers.try_emplace(file);
    if (added) {
      std::string error;
      it->second = AnimatorController::Load(ContentFolder::File(file), error);
      if (!it->second) Log::Error(error);
    }
    return it->second;
  }

  // A part's voxels laid out for a model renderer (Y up), white wool tinted by the file's colours.
  const std::pair<Vector3Int, std::vector<Voxel>>* Part(const std::string& file) {
    // Failures are remembered here as well. Entries of a std::map stay in place as others are
    // added, so the returned pointer holds for as long as this cache does.
    auto [it, added] = _parts.try_emplace(file);
    if (added) {
      VoxModel model;
      std::string error;
      if (!VoxFile::Load(ContentFolder::File(file), model, error)) Log::Error("Enemy model " + error);
      else it->second = ToVoxels(model);
    }
    // A failed load leaves the entry at its default size, so a width above zero marks a part that
    // has voxels. Callers must expect null.
    return it->second.first.x > 0 ? &it->second : nullptr;
  }

 private:
  std::pair<Vector3Int, std::vector<Voxel>> ToVoxels(const VoxModel& model) const {
    const Vector3Int size{model.SizeX, model.SizeZ, model.SizeY};  // the file is Z up
    // Cells that the file does not list keep the default Voxel.
    std::vector<Voxel> voxels(std::size_t(size.x * size.y * size.z));
    // A lookup result below 1 becomes type 1, so a block list without this name still gives a
    // valid positive type.
    const int wool = std::max(1, _world.BlockTypes().Find("White Wool"));
    for (const VoxModel::Voxel& v : model.Voxels) {
      // The file's Y becomes depth and its Z becomes height, in x, then z, then y order. For a
      // file of 4 by 3 by 5, size is {4, 5, 3} and voxel (1, 2, 4) lands at 1 + 4 * (2 + 3 * 4) =
      // 57 of 60.
      Voxel& voxel = voxels[std::size_t(v.X + size.x * (v.Y + size.z * v.Z))];
      voxel.Type = std::uint16_t(wool);
      voxel.Opacity = 15;
      voxel.Tint = model.Palette[v.ColorIndex];
    }
    return {size, std::move(voxels)};
  }

  // Held by reference for the wool lookup, so the world must outlive the callback that owns this
  // cache.
  const VoxelWorld& _world;
  std::map<std::string, std::shared_ptr<const AnimatorController>> _controllers;
  std::map<std::string, std::pair<Vector3Int, std::vector<Voxel>>> _parts;
};

// Volume falls in a straight line with the distance to the listener: 8 blocks away gives 1 - 8 /
// 32 = 0.75, and from 32 blocks on nothing is played. An empty name or an unknown clip is silent.
void PlayAt(Engine& engine, const std::string& sound, Vector3 at, const Transform& listener) {
  if (sound.empty()) return;
  const float volume = 1.0f - (at - listener.Position()).Magnitude() / HearingDistance;
  if (volume <= 0.0f) return;
  if (AudioClipPtr clip = engine.Audio().Sounds().Get(sound)) engine.Audio().Play(clip, volume, false, AudioMixer::Group::Effects);
}

// Each part becomes a joint object with its voxels on a child mesh, so the voxel scale stays off
// the joint. The animator sits on the model object above the joints.
Animator& BuildModel(GameObject& enemy, const EnemyKind& kind, EnemyAssets& assets) {
  Scene& scene = enemy.GetScene();
  GameObject& model = scene.CreateObject("Model", &enemy.GetTransform());
  for (const EnemyKind::Part& part : kind.Parts) {
    GameObject& joint = CreateModelPart(model, part.Path);
    joint.GetTransform().SetLocalPosition(part.Position);
    const auto* voxels = assets.Part(part.Model);
    // A part whose model did not load keeps its empty joint, and the rest of the enemy is still
    // built.
    if (!voxels) continue;
    GameObject& mesh = scene.CreateObject("Mesh", &joint.GetTransform());
    mesh.GetTransform().SetLocalScale({VoxelSize, VoxelSize, VoxelSize});
    VoxelModelRenderer& renderer = mesh.AddComponent<VoxelModelRenderer>();
    renderer.SetVoxels(voxels->first, voxels->second);
    const Vector3Int size = voxels->first;
    // Joint is a fraction of the part's size, turned into voxels here: a part 8 voxels wide with
    // Joint.x of 0.5 gets a pivot of -4, which puts its middle on the joint.
    renderer.Pivot = {-part.Joint.x * float(size.x), -part.Joint.y * float(size.y), -part.Joint.z * float(size.z)};
  }
  Animator& animator = model.AddComponent<Animator>();
  animator.Controller = assets.Controller(kind.Animations);
  model.AddComponent<EnemyAnimatorManager>();
  // The controller's own resets: back in Idle an interacting animation has ended and the combo
  // window is shut; the short window after the first swing lets a combo follow.
  const auto reset = [&model](const char* state, const char* parameter, bool status) {
    ResetAnimatorBool& r = model.AddComponent<ResetAnimatorBool>();
    r.StateName = state;
    r.TargetBool = parameter;
    r.Status = status;
  };
  reset("Idle", "isInteracting", false);
  reset("Idle", "canDoCombo", false);
  reset("Attack_Window", "canDoCombo", true);
  return animator;
}

// The states on one child, linked to each other as the enemy's behaviour runs through them.
State& BuildStates(GameObject& enemy, const EnemyKind& kind) {
  GameObject& states = enemy.GetScene().CreateObject("States", &enemy.GetTransform());
  IdleState& idle = states.AddComponent<IdleState>();
  AmbushState& ambush = states.AddComponent<AmbushState>();
  PursueTargetState& pursue = states.AddComponent<PursueTargetState>();
  CombatStanceState& stance = states.AddComponent<CombatStanceState>();
  AttackState& attack = states.AddComponent<AttackState>();
  RotateTowardsTargetState& rotate = states.AddComponent<RotateTowardsTargetState>();
  // Idle and ambush are two ways in, both leading to pursuit. From there pursuit, stance and
  // attack link to one another, and rotation leads back to stance. Only the starting state depends
  // on the kind.
  idle.PursueTargetState = ambush.PursueTargetState = &pursue;
  // The detection field is a bit mask, not a layer number: layer 8 gives 1 << 8 = 256. It must
  // match the layer BuildEnemies puts on the player.
  idle.DetectionLayer = ambush.DetectionLayer = 1u << PlayerLayer;
  pursue.CombatStanceState = &stance;
  pursue.RotateTowardsTargetState = &rotate;
  stance.AttackState = &attack;
  stance.PursueTargetState = &pursue;
  stance.EnemyAttacks = kind.Attacks;
  attack.RotateTowardsTargetState = &rotate;
  attack.CombatStanceState = &stance;
  attack.PursueTargetState = &pursue;
  rotate.CombatStanceState = &stance;
  if (kind.StartsInAmbush) return ambush;
  return idle;
}

// The bar lives on the shared canvas and only its anchor is a child of the enemy. Destroying the
// enemy therefore leaves the bar behind, which is why RemovingEnemy destroys it separately.
UIEnemyHealthBar& BuildHealthBar(Canvas& canvas, Camera* camera, GameObject& enemy, const EnemyKind& kind) {
  RectTransform& holder = UIFactory::CreateRect(canvas.GetTransform(), kind.Name + " Health", {0.5f, 0.5f}, {}, {120, 16});
  Slider& slider = CreateBar(holder.GetTransform(), "Slider", {0.5f, 0.5f}, {}, {120, 16});
  if (Transform* fill = slider.GetTransform().Find("Fill")) fill->GetGameObject().GetComponent<Image>()->Tint = Color(0.85f, 0.15f, 0.1f, 1.0f);
  slider.GetGameObject().SetActive(false);  // hidden until the first hit
  GameObject& anchor = enemy.GetScene().CreateObject("Health Bar Anchor", &enemy.GetTransform());
  // Raises the anchor above the head: a kind 1.8 high has it at 2.15 over its feet.
  anchor.GetTransform().SetLocalPosition({0.0f, kind.Height + 0.35f, 0.0f});
  UIEnemyHealthBar& bar = holder.GetGameObject().AddComponent<UIEnemyHealthBar>();
  bar.Anchor = &anchor.GetTransform();
  bar.Canvas = &canvas;
  bar.Camera = camera;
  return bar;
}

// The body the player bumps into and strikes, moved along the navigation mesh.
void BuildBody(GameObject& enemy, const EnemyKind& kind) {
  Rigidbody& body = enemy.AddComponent<Rigidbody>();
  body.IsKinematic = true;  // the agent and root motion move it, over the mesh that follows the ground
  body.UseGravity = false;
  body.FreezeRotation(true);
  CapsuleCollider& character = enemy.AddComponent<CapsuleCollider>();
  character.Radius = kind.Radius;
  // A capsule cannot be shorter than its two round ends, so a radius of 0.5 with a height of 0.8
  // gives 1.0. The centre at half that height keeps the bottom at the enemy's feet.
  character.Height = std::max(kind.Height, 2.0f * kind.Radius);
  character.Center = {0.0f, character.Height * 0.5f, 0.0f};
  GameObject& blockerObject = enemy.GetScene().CreateObject("Collision Blocker", &enemy.GetTransform());
  blockerObject.Layer = EnemyLayer;
  CapsuleCollider& blocker = blockerObject.AddComponent<CapsuleCollider>();
  // Slightly wider than the character's own capsule. Both are on the enemy layer, so a strike may
  // hit either one.
  blocker.Radius = kind.Radius + 0.1f;
  blocker.Height = character.Height;
  blocker.Center = character.Center;
  EnemyLocomotion& locomotion = enemy.AddComponent<EnemyLocomotion>();
  locomotion.CharacterCollider = &character;
  locomotion.CharacterCollisionBlocker = &blocker;
  NavigationAgent& agent = enemy.AddComponent<NavigationAgent>();
  agent.speed = kind.Speed;
  agent.radius = kind.Radius;
  agent.height = kind.Height;
  // An aggro radius of 2 stops the agent at 1.6, inside fighting range; a radius under 0.4 gives 0
  // instead of a negative distance.
  agent.stoppingDistance = std::max(0.0f, kind.MaximumAggroRadius - 0.4f);  // stops where it starts to fight
  agent.updateRotation = false;
}

// An enemy's blow shoves the player away from it and a little up, with the kind's attack sound
// and the thud of the blow.
void PushPlayer(EnemyManager& enemy, const EnemyAttackAction& attack, CharacterStats& target, const EnemyKind& kind) {
  Rigidbody* body = target.GetGameObject().GetComponent<Rigidbody>();
  // Without a rigid body there is neither a push nor a sound.
  if (!body) return;
  Vector3 away = target.GetTransform().Position() - enemy.GetTransform().Position();
  away.y = 0.0f;
  // When both stand on nearly the same spot there is no direction to normalize, so the enemy's
  // facing is used.
  away = away.SqrMagnitude() > 1e-6f ? away.Normalized() : enemy.GetTransform().Forward();
  // Added to the current velocity, so blows in quick succession build up. A PushSpeed of 4 adds 4
  // away from the enemy and 1.4 upwards.
  body->Velocity += away * attack.PushSpeed + Vector3::Up() * (attack.PushSpeed * 0.35f);
  Engine& engine = enemy.GetScene().GetEngine();
  PlayAt(engine, kind.AttackSound, enemy.GetTransform().Position(), target.GetTransform());
  // Source and listener are the same here, so the thud plays at full volume.
  PlayAt(engine, "player_struck", target.GetTransform().Position(), target.GetTransform());
}

// `feet` is the ground point under the enemy. `kind` is captured by reference in the callbacks
// below, so it must outlive the enemy; kinds from the shared content do.
EnemyManager* MakeEnemy(Scene& scene, Canvas& canvas, Camera* camera, EnemyAssets& assets, Transform& player,
                        const EnemyKind& kind, Vector3 feet, float yaw) {
  GameObject& enemy = scene.CreateObject(kind.Name);
  enemy.SetActive(false);  // wired first, then woken
  enemy.Layer = EnemyLayer;
  enemy.GetTransform().SetPosition(feet);
  enemy.GetTransform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
  BuildBody(enemy, kind);
  BuildModel(enemy, kind, assets);
  State& start = BuildStates(enemy, kind);
  EnemyStats& stats = enemy.AddComponent<EnemyStats>();
  stats.HealthLevel = kind.HealthLevel;
  stats.EnemyHealthBar = &BuildHealthBar(canvas, camera, enemy, kind);
  // Health of zero or less picks the death sound, so the killing blow does not play the hurt sound
  // as well.
  stats.Damaged = [&enemy, &kind, &player](int health) {
    PlayAt(enemy.GetScene().GetEngine(), health > 0 ? kind.HurtSound : kind.DeathSound, enemy.GetTransform().Position(), player);
  };
  EnemyManager& manager = enemy.AddComponent<EnemyManager>();
  manager.CurrentState = &start;
  manager.DetectionRadius = kind.DetectionRadius;
  manager.MaximumAggroRadius = kind.MaximumAggroRadius;
  manager.AllowAIToPerformCombos = kind.AllowAIToPerformCombos;
  manager.ComboLikelyHood = kind.ComboLikelyHood;
  manager.AttackLanded = [&manager, &kind](const EnemyAttackAction& attack, CharacterStats& target) {
    PushPlayer(manager, attack, target, kind);
  };
  enemy.SetActive(true);
  return &manager;
}

// The first enemy a ray meets within reach, unless a block stands before it.
EnemyStats* StruckEnemy(Scene& scene, VoxelWorld& world, const Ray& ray, float reach) {
  RaycastHit hit;
  // The mask leaves just the enemy layer, so the player's own collider cannot stop the ray.
  if (!scene.GetEngine().Physics().Raycast(ray, hit, reach, 1u << EnemyLayer) || !hit.HitCollider) return nullptr;
  VoxelHit block;
  // Physics works in scene coordinates and the voxel world in its own, so the origin is converted;
  // a shift leaves the direction as it is. With an enemy at 2.5, a block at 1.8 shields it.
  if (world.RayCast(FloatingOrigin::SceneToWorld(ray.origin), ray.direction, block, hit.Distance) && block.IsHit() &&
      block.Distance < hit.Distance)
    return nullptr;
  // The collider may belong to the blocker child, while the stats are on the enemy's root.
  return hit.HitCollider->GetGameObject().GetComponentInParent<EnemyStats>();
}

}  // namespace

EnemySpawner* BuildEnemies(Scene& scene, VoxelWorld& world, GameObject& player, Camera* camera) {
  auto content = std::make_shared<EnemyContent>();
  std::string error;
  // Returns before the player or the scene has been changed.
  if (!EnemyContent::Load(ContentFolder::File("enemies.json"), *content, error)) {
    Log::Error(error);
    return nullptr;
  }
  // The player is what enemies look for.
  player.Layer = PlayerLayer;
  // Stats the player already has are kept, so it does not end up with two sets.
  if (!player.GetComponent<CharacterStats>()) player.AddComponent<CharacterStats>();

  // Under the HUD, so a bar never covers a button.
  Canvas& canvas = UIFactory::CreateCanvas(scene, "Enemy Health Bars", -10);
  GameObject& object = scene.CreateObject("Enemies");
  // Stays inactive until the spawner's fields and both callbacks are set.
  object.SetActive(false);
  EnemySpawner& spawner = object.AddComponent<EnemySpawner>();
  auto assets = std::make_shared<EnemyAssets>(content, world);
  spawner.World = &world;
  spawner.Player = &player.GetTransform();
  spawner.Content = content.get();
  // Holding `assets` by value keeps the cache and its content alive for spawner.Content. The
  // scene, canvas and player are held by reference and must outlive the spawner.
  spawner.SpawnEnemy = [assets, &scene, &canvas, camera, &player](const EnemyKind& kind, Vector3 feet, float yaw) {
    return MakeEnemy(scene, canvas, camera, *assets, player.GetTransform(), kind, feet, yaw);
  };
  spawner.RemovingEnemy = [](EnemyManager& enemy) {
    if (EnemyStats* stats = enemy.Stats())
      if (auto* bar = dynamic_cast<UIEnemyHealthBar*>(stats->EnemyHealthBar)) GameObject::Destroy(bar->GetGameObject());
  };
  object.SetActive(true);
  return &spawner;
}

void ConnectPlayerStrike(PlayerActions& player, const EnemySpawner& spawner, VoxelWorld& world) {
  if (!spawner.Content) return;
  // The strike values are copied, so the callback does not depend on the spawner afterwards. It
  // returns true only when damage was dealt; a dead enemy counts as nothing struck.
  player.StrikeCharacter = [&scene = player.GetScene(), &world, strike = spawner.Content->Strike](const Ray& ray) {
    EnemyStats* enemy = StruckEnemy(scene, world, ray, strike.Reach);
    if (!enemy || enemy->IsDead) return false;
    enemy->TakeDamage(strike.Damage);
    return true;
  };
}

}  // namespace Stonemere
