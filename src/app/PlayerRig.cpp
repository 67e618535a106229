/*
 * Builds the player with its capsule, cameras, models and crosshair, and ties them to the world,
 * the keys and the sounds. BuildWorldPlayer is the entry for a played world: it adds terrain
 * collision, music and world sounds, then calls BuildPlayerRig and connects the keys. The rig is
 * assembled on an inactive player object and switched on as its last step, so its components find
 * their fields filled. The parts hold plain pointers to one another, and the key handlers hold the
 * player by reference, so they depend on the player's lifetime.
 */
#include "app/PlayerRig.h"

#include "data/DataManager.h"
#include "input/KeyboardMouseController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/physics/VoxelWorldCollision.h"
#include "platform/render/Camera.h"
#include "platform/voxel/FloatingOrigin.h"
#include "player/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/TopDownCamera.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/VoxelModelRenderer.h"
#include "platform/voxel/VoxelWorld.h"
#include "player/AnimationEvent.h"
#include "player/AnimatorHandler.h"
#include "player/GravitySource.h"
#include "player/LookInputAxes.h"
#include "player/PlayerManager.h"

namespace Stonemere {

namespace {

constexpr float CapsuleHeight = 1.8f;  // the body's origin is the capsule's centre
constexpr float CapsuleRadius = 0.4f;
constexpr float EyeHeight = 0.7f;      // above the centre

std::shared_ptr<const AnimatorController> LoadController(const char* file) {
  std::string error;
  auto controller = AnimatorController::Load(ContentFolder::File(file), error);
  // A failed load is logged and gives null; the model is still built, with no controller on its
  // animator.
  if (!controller) Log::Error(error);
  return controller;
}

constexpr float VoxelSize = 1.0f / 16.0f;  // the models' voxels are sixteenth blocks
constexpr Color32 Skin{224, 172, 130, 255}, Shirt{60, 110, 190, 255}, Trousers{50, 50, 70, 255};

// A box of voxels under a model part, hanging from the part's joint at `joint` (a fraction of
// the box: 0.5, 1, 0.5 hangs it below a shoulder).
Voxel WhiteVoxel(const VoxelWorld* world, Color32 tint) {
  // Type 1 is used when there is no world or it has no White Wool; the tint supplies the colour in
  // either case.
  int type = 1;
  if (world)
    if (int found = world->BlockTypes().Find("White Wool"); found > 0) type = found;
  Voxel voxel;
  voxel.Type = std::uint16_t(type);
  voxel.Opacity = 15;
  voxel.Tint = tint;
  return voxel;
}

void AddBox(GameObject& part, const VoxelWorld* world, Vector3Int size, Vector3 joint, Color32 tint) {
  GameObject& mesh = part.GetScene().CreateObject("Mesh", &part.GetTransform());
  mesh.GetTransform().SetLocalScale({VoxelSize, VoxelSize, VoxelSize});
  VoxelModelRenderer& renderer = mesh.AddComponent<VoxelModelRenderer>();
  renderer.SetVoxels(size, std::vector<Voxel>(std::size_t(size.x * size.y * size.z), WhiteVoxel(world, tint)));
  // A limb of {4, 12, 4} with joint {0.5, 1, 0.5} gets the pivot {-2, -12, -2}: its top lies on
  // the joint and it hangs 12 voxels, or 0.75 blocks, below.
  renderer.Pivot = {-joint.x * float(size.x), -joint.y * float(size.y), -joint.z * float(size.z)};
}

Animator& AnimatedModel(GameObject& model, AnimatorHandler& handler, const char* controllerFile,
                        std::initializer_list<const char*> parts) {
  for (const char* path : parts) CreateModelPart(model, path);
  Animator& animator = model.AddComponent<Animator>();
  animator.Controller = LoadController(controllerFile);
  model.AddComponent<AnimationEvent>()._animatorHandler = &handler;
  return animator;
}

}  // namespace

GameObject& CreateModelPart(GameObject& model, const std::string& path) {
  Transform* parent = &model.GetTransform();
  std::string rest = path;
  // Takes one name at a time and reuses a parent that exists: for Body/Head and then Body/LeftArm
  // the first call makes Body and the second finds it. The last name is made without a lookup, so
  // asking for the same path twice gives two objects.
  for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
    const std::string name = rest.substr(0, slash);
    Transform* existing = parent->Find(name);
    parent = existing ? existing : &model.GetScene().CreateObject(name, parent).GetTransform();
  }
  return model.GetScene().CreateObject(rest, parent);
}

PlayerManager& BuildPlayerRig(Scene& scene, VoxelWorld* world, Camera* camera, Vector3 position,
                              const AddPlayerComponent& addPlayer) {
  scene.CreateObject("Gravity").AddComponent<GravitySource>();

  GameObject& player = scene.CreateObject("Player");
  player.GetTransform().SetPosition(position);
  player.SetActive(false);  // wired first, then woken
  Rigidbody& body = player.AddComponent<Rigidbody>();
  body.UseGravity = false;  // custom gravity comes from the gravity sources
  body.FreezeRotation(true);
  CapsuleCollider& capsule = player.AddComponent<CapsuleCollider>();
  capsule.Radius = CapsuleRadius;
  capsule.Height = CapsuleHeight;
  capsule.Friction = 0.0f;  // the player steers its own velocity
  player.AddComponent<AudioSource>();

  GameObject& pivot = scene.CreateObject("Pivot", &player.GetTransform());
  // -0.9 + 0.5 = -0.4 from the centre, which is half a block above the feet.
  pivot.GetTransform().SetLocalPosition({0.0f, -CapsuleHeight * 0.5f + 0.5f, 0.0f});

  GameObject& firstPerson = scene.CreateObject("Camera First Person", &player.GetTransform());
  // With the feet 0.9 below the centre, the eye is 1.6 blocks above the ground.
  firstPerson.GetTransform().SetLocalPosition({0.0f, EyeHeight, 0.0f});
  firstPerson.AddComponent<VirtualCamera>();

  GameObject& handlerObject = scene.CreateObject("Animation", &player.GetTransform());
  AnimatorHandler& handler = handlerObject.AddComponent<AnimatorHandler>();

  // The look pitches the arms itself: under the camera they would pitch twice and rise into the
  // view when looking up. They sit at the eye on the body, which turns after the camera.
  GameObject& arms = scene.CreateObject("Model First Person", &player.GetTransform());
  arms.GetTransform().SetLocalPosition({0.0f, EyeHeight, 0.0f});
  Animator& armsAnimator = AnimatedModel(arms, handler, "animations/player_arms.json", {"RightArm", "LeftArm"});
  GameObject& bodyModel = scene.CreateObject("Model Third Person", &player.GetTransform());
  bodyModel.GetTransform().SetLocalPosition({0.0f, -CapsuleHeight * 0.5f, 0.0f});
  Animator& bodyAnimator = AnimatedModel(bodyModel, handler, "animations/player_body.json",
                                         {"Body/Head", "Body/LeftArm", "Body/RightArm", "Body/LeftLeg", "Body/RightLeg"});
  Transform& armsT = arms.GetTransform();
  // The joint at 0.1 of the length leaves 0.8 of the 8 voxels behind it and 7.2 in front, so the
  // arm reaches forward from the shoulder.
  AddBox(armsT.Find("RightArm")->GetGameObject(), world, {2, 2, 8}, {0.5f, 0.5f, 0.1f}, Skin);
  AddBox(armsT.Find("LeftArm")->GetGameObject(), world, {2, 2, 8}, {0.5f, 0.5f, 0.1f}, Skin);
  Transform& bodyT = bodyModel.GetTransform();
  GameObject& torso = bodyT.Find("Body")->GetGameObject();
  // The box is 12 voxels or 0.75 blocks tall, so the fraction is -1 and the torso stands from 0.75
  // to 1.5 above the feet, over the space for the legs.
  AddBox(torso, world, {8, 12, 4}, {0.5f, -0.75f / (12.0f * VoxelSize), 0.5f}, Shirt);
  AddBox(bodyT.Find("Body/Head")->GetGameObject(), world, {8, 8, 8}, {0.5f, 0.0f, 0.5f}, Skin);
  AddBox(bodyT.Find("Body/LeftArm")->GetGameObject(), world, {4, 12, 4}, {0.5f, 1.0f, 0.5f}, Shirt);
  AddBox(bodyT.Find("Body/RightArm")->GetGameObject(), world, {4, 12, 4}, {0.5f, 1.0f, 0.5f}, Shirt);
  AddBox(bodyT.Find("Body/LeftLeg")->GetGameObject(), world, {4, 12, 4}, {0.5f, 1.0f, 0.5f}, Trousers);
  AddBox(bodyT.Find("Body/RightLeg")->GetGameObject(), world, {4, 12, 4}, {0.5f, 1.0f, 0.5f}, Trousers);
  bodyT.Find("Body/Head")->SetLocalPosition({0.0f, 1.5f, 0.0f});
  // The first-person arms stay on while the body starts hidden: the rig begins in first person.
  bodyModel.SetActive(false);

  GameObject& thirdPerson = scene.CreateObject("Camera Third Person");
  // Not a child of the player: it follows through Target, so turning the player does not swing the
  // camera around.
  OrbitCamera& orbit = thirdPerson.AddComponent<OrbitCamera>();
  orbit.Target = &player.GetTransform();
  thirdPerson.SetActive(false);
  GameObject& miniMap = scene.CreateObject("Camera Mini Map");
  miniMap.AddComponent<TopDownCamera>().Target = &player.GetTransform();
  miniMap.SetActive(false);
  GameObject& forBuilding = scene.CreateObject("Camera For Building");
  forBuilding.AddComponent<VirtualCamera>();
  forBuilding.SetActive(false);

  // The crosshair: a white plus of voxels one unit in front of the camera, outlined in dark
  // voxels so it shows on the sky and on grass alike.
  GameObject& crosshair = scene.CreateObject("Crosshair Template");
  crosshair.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  GameObject& plus = scene.CreateObject("Mesh", &crosshair.GetTransform());
  plus.GetTransform().SetLocalScale({VoxelSize, VoxelSize, VoxelSize});
  VoxelModelRenderer& plusRenderer = plus.AddComponent<VoxelModelRenderer>();
  constexpr int side = 11, middle = side / 2;
  // The bars run from 1 to 9 and not from 0 to 10, which keeps the outermost cells free for the
  // dark outline at their ends.
  const auto onPlus = [](int x, int y) { return (x == middle && y > 0 && y < side - 1) || (y == middle && x > 0 && x < side - 1); };
  std::vector<Voxel> cells(side * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Looks at the cell and its eight neighbours: (5, 0) is off the plus but touches (5, 1), so
      // it turns dark, while (0, 0) touches nothing and keeps the default voxel.
      bool nearPlus = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) nearPlus = nearPlus || onPlus(x + dx, y + dy);
      // x + side * (z + 1 * y): the plus lies in the x-y plane
      if (onPlus(x, y)) cells[std::size_t(y * side + x)] = WhiteVoxel(world, Color32{255, 255, 255, 255});
      else if (nearPlus) cells[std::size_t(y * side + x)] = WhiteVoxel(world, Color32{20, 20, 24, 255});
    }
  plusRenderer.SetVoxels({side, side, 1}, cells);
  plusRenderer.Pivot = {-side * 0.5f, -side * 0.5f, 0.0f};
  crosshair.SetActive(false);
  GameObject& underwater = scene.CreateObject("Underwater Panel Template");
  underwater.SetActive(false);

  // A caller can add its own kind of PlayerManager here. It runs while the player is still
  // inactive and before the fields below are set, so it must not rely on them.
  PlayerManager& manager = addPlayer ? addPlayer(player) : player.AddComponent<PlayerManager>();
  manager.Environment = world;
  manager.SetCharacterHeight(CapsuleHeight);
  manager._pivot = &pivot.GetTransform();
  manager._virtualCameraFirstPerson = &firstPerson;
  manager._virtualCameraThirdPerson = &thirdPerson;
  manager._virtualCameraMiniMap = &miniMap;
  manager._virtualCameraForBuilding = &forBuilding;
  manager._orbitCamera = &orbit;
  manager._modelFirstPerson = &arms;
  manager._modelThirdPerson = &bodyModel;
  manager._crosshairTemplate = &crosshair;
  manager.crosshairScale = 0.06f;
  manager.crosshairNormalColor = Color::White();
  manager._underwaterPanelTemplate = &underwater;
  manager.MouseLook._model = &arms.GetTransform();
  // The look axes and the orbit camera refer to each other, and the degrees per unit are copied
  // from the camera's speed once, so a later change of XAxisSpeed does not reach them.
  LookInputAxes& look = thirdPerson.AddComponent<LookInputAxes>();
  look.Player = &manager;
  look.OrbitDegreesPerUnit = orbit.XAxisSpeed;
  orbit.Input = &look;
  handler._playerManager = &manager;
  handler._animatorFirstPerson = &armsAnimator;
  handler._animatorThirdPerson = &bodyAnimator;
  // The first-person view gets the real camera at the start; with null the rig is built without
  // taking one.
  if (camera) {
    firstPerson.GetComponent<VirtualCamera>()->TakeCamera(*camera);
  }
  // Comes last: waking the player earlier would start its components with fields still unset.
  player.SetActive(true);
  return manager;
}

void ConnectKeys(KeyboardMouseController& keys, PlayerManager& player) {
  // Each handler captures the player by reference, so the controller must drop them or stop
  // calling them before the player is destroyed.
  keys.Player.ChangeModeCamera = [&player] { player.ChangeModeCamera(); };
  keys.Player.ToggleMiniMap = [&player](bool isOpen) { player.ToggleMiniMap(isOpen); };
  keys.Player.SetInteracting = [&player](bool interacting) { player.SetInteracting(interacting); };
  keys.Player.GetCurrentAction = [&player] { return player.GetCurrentAction(); };
  keys.Player.SetCurrentAction = [&player](CurrentAction action) { player.SetCurrentAction(action); };
}

PlayerManager& BuildWorldPlayer(Scene& scene, VoxelWorld& world, Camera* camera, KeyboardMouseController& keys,
                                const AddPlayerComponent& addPlayer) {
  scene.CreateObject("Terrain Collision").AddComponent<VoxelWorldCollision>().SetWorld(world);

  GameObject& sounds = scene.CreateObject("SoundManager");
  AudioSource& music = scene.CreateObject("Music", &sounds.GetTransform()).AddComponent<AudioSource>();
  const SoundLibrary& library = scene.GetEngine().Audio().Sounds();
  music.Clip = library.Get("music");
  music.Loop = true;
  music.Volume = 0.5f;
  music.OutputGroup = AudioMixer::Group::Music;
  sounds.AddComponent<SoundManager>().MusicSource = &music;
  // The audio system is captured by reference and the clip looked up at each request, so an
  // unknown id makes no sound. The position is not used: an effect has the same volume near and
  // far.
  world.SoundRequested.Add([&audio = scene.GetEngine().Audio()](const std::string& id, Vector3d) {
    if (AudioClipPtr clip = audio.Sounds().Get(id))
      audio.Play(clip, 1.0f, false, AudioMixer::Group::Effects);
  });

  PlayerManager& player = BuildPlayerRig(scene, &world, camera, {0.0f, 80.0f, 0.0f}, addPlayer);
  player.SetUIManager(world.UI);
  // Saving goes through the scene's data manager; the player never makes one itself.
  player.SaveGameNow = [] {
    if (!DataManager::HasInstance()) return;
    DataManager* data = DataManager::Instance();
    data->SavePlayerData();
    data->SaveWorld();
  };
  ConnectKeys(keys, player);
  // The reach rule stays with the player; the controller only asks.
  keys.TargetReach = [&player](const VoxelHit& target) { return player.InReach(target); };
  return player;
}

}  // namespace Stonemere
