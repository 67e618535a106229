#include "app/PlayerRig.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/OrbitCamera.h"
#include "platform/camera/TopDownCamera.h"
#include "platform/engine/ContentFolder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/AnimationEvent.h"
#include "player/AnimatorHandler.h"
#include "player/GravitySource.h"
#include "player/PlayerManager.h"

namespace Stonemere {

namespace {

constexpr float CapsuleHeight = 1.8f;  // the body's origin is the capsule's centre
constexpr float CapsuleRadius = 0.4f;
constexpr float EyeHeight = 0.7f;      // above the centre

std::shared_ptr<const AnimatorController> LoadController(const char* file) {
  std::string error;
  auto controller = AnimatorController::Load(ContentFolder::File(file), error);
  if (!controller) Log::Error(error);
  return controller;
}

Animator& AnimatedModel(GameObject& model, AnimatorHandler& handler, const char* controllerFile,
                        std::initializer_list<const char*> parts) {
  for (const char* path : parts) {
    Transform* parent = &model.GetTransform();
    std::string rest = path;
    for (std::size_t slash; (slash = rest.find('/')) != std::string::npos; rest = rest.substr(slash + 1)) {
      const std::string name = rest.substr(0, slash);
      Transform* existing = parent->Find(name);
      parent = existing ? existing : &model.GetScene().CreateObject(name, parent).GetTransform();
    }
    model.GetScene().CreateObject(rest, parent);
  }
  Animator& animator = model.AddComponent<Animator>();
  animator.Controller = LoadController(controllerFile);
  model.AddComponent<AnimationEvent>()._animatorHandler = &handler;
  return animator;
}

}  // namespace

PlayerManager& BuildPlayerRig(Scene& scene, Camera* camera, Vector3 position) {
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
  pivot.GetTransform().SetLocalPosition({0.0f, -CapsuleHeight * 0.5f + 0.5f, 0.0f});

  GameObject& firstPerson = scene.CreateObject("Camera First Person", &player.GetTransform());
  firstPerson.GetTransform().SetLocalPosition({0.0f, EyeHeight, 0.0f});
  firstPerson.AddComponent<VirtualCamera>();

  GameObject& handlerObject = scene.CreateObject("Animation", &player.GetTransform());
  AnimatorHandler& handler = handlerObject.AddComponent<AnimatorHandler>();

  GameObject& arms = scene.CreateObject("Model First Person", &firstPerson.GetTransform());
  Animator& armsAnimator = AnimatedModel(arms, handler, "animations/player_arms.json", {"RightArm", "LeftArm"});
  GameObject& bodyModel = scene.CreateObject("Model Third Person", &player.GetTransform());
  bodyModel.GetTransform().SetLocalPosition({0.0f, -CapsuleHeight * 0.5f, 0.0f});
  Animator& bodyAnimator = AnimatedModel(bodyModel, handler, "animations/player_body.json",
                                         {"Body/Head", "Body/LeftArm", "Body/RightArm", "Body/LeftLeg", "Body/RightLeg"});
  bodyModel.SetActive(false);

  GameObject& thirdPerson = scene.CreateObject("Camera Third Person");
  OrbitCamera& orbit = thirdPerson.AddComponent<OrbitCamera>();
  orbit.Target = &player.GetTransform();
  thirdPerson.SetActive(false);
  GameObject& miniMap = scene.CreateObject("Camera Mini Map");
  miniMap.AddComponent<TopDownCamera>().Target = &player.GetTransform();
  miniMap.SetActive(false);
  GameObject& forBuilding = scene.CreateObject("Camera For Building");
  forBuilding.AddComponent<VirtualCamera>();
  forBuilding.SetActive(false);

  GameObject& crosshair = scene.CreateObject("Crosshair Template");
  crosshair.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  crosshair.SetActive(false);
  GameObject& underwater = scene.CreateObject("Underwater Panel Template");
  underwater.SetActive(false);

  PlayerManager& manager = player.AddComponent<PlayerManager>();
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
  manager._underwaterPanelTemplate = &underwater;
  manager.MouseLook._model = &arms.GetTransform();
  handler._playerManager = &manager;
  handler._animatorFirstPerson = &armsAnimator;
  handler._animatorThirdPerson = &bodyAnimator;
  if (camera) {
    firstPerson.GetComponent<VirtualCamera>()->TakeCamera(*camera);
  }
  player.SetActive(true);
  return manager;
}

}  // namespace Stonemere
