#pragma once
#include <functional>
#include <string>

#include "platform/math/Vector3.h"

namespace Stonemere {

class Camera;
class GameObject;
class KeyboardMouseController;
class VoxelWorld;
class PlayerManager;
class Scene;

// The player's scene objects with their authored values: the body with its collider, the
// pivot, the first-person arms and third-person body with their animators, the four virtual
// cameras, the crosshair and underwater templates, and the scene's gravity source.
// The rendering camera goes under the first-person camera; the player lives in `world` (none
// for a rig without one) and its models take their block type from it.
// `addPlayer` puts the player component on the body (the world scene's carries the building
// actions); a plain PlayerManager when it is empty.
using AddPlayerComponent = std::function<PlayerManager&(GameObject& body)>;
PlayerManager& BuildPlayerRig(Scene& scene, VoxelWorld* world, Camera* camera, Vector3 position,
                              const AddPlayerComponent& addPlayer = {});

// The world scene's player: the terrain as physics, the sound manager with the music, the
// world's block sounds, the rig at its start (the rendering camera under it) and the keys that
// ask things of the player.
PlayerManager& BuildWorldPlayer(Scene& scene, VoxelWorld& world, Camera* camera, KeyboardMouseController& keys,
                                const AddPlayerComponent& addPlayer = {});

// A part of a voxel model at `path` under `model` ("Body/Head"): the parts on the way are the
// ones already there, or made; the last one is always new.
GameObject& CreateModelPart(GameObject& model, const std::string& path);

// The keys that ask things of the player (camera, mini-map, interacting, build or hit) reach it
// through these links only.
void ConnectKeys(KeyboardMouseController& keys, PlayerManager& player);

}  // namespace Stonemere
