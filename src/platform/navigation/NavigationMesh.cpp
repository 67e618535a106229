#include "platform/navigation/NavigationMesh.h"

#include "platform/engine/Engine.h"

namespace Stonemere {

struct NavigationMesh::Parts {};

NavigationMesh::NavigationMesh() : _parts(std::make_unique<Parts>()) { SetExecutionOrder(UpdateOrder); }
NavigationMesh::~NavigationMesh() = default;

bool NavigationMesh::FindNearestPoint(Vector3, Vector3&, float) const { return false; }
bool NavigationMesh::CalculatePath(Vector3, Vector3, std::vector<Vector3>& corners) const {
  corners.clear();
  return false;
}
bool NavigationMesh::LineOfSight(Vector3, Vector3) const { return false; }
bool NavigationMesh::HasTile(Vector2Int) const { return false; }
bool NavigationMesh::TileIsCurrent(Vector2Int) const { return false; }
int NavigationMesh::TileCount() const { return 0; }
int NavigationMesh::PendingTiles() const { return 0; }
void NavigationMesh::FinishPendingTiles() {}
void NavigationMesh::SetCenterColumn(Vector2Int) {}

void NavigationMesh::OnEnable() {
  if (Engine* engine = GetEngine()) engine->SetNavigation(this);
}

void NavigationMesh::OnDisable() {
  Engine* engine = GetEngine();
  if (engine && engine->Navigation() == this) engine->SetNavigation(nullptr);
}

void NavigationMesh::Update() {}
void NavigationMesh::OnDestroy() {}

NavigationMesh* NavigationOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->Navigation() : nullptr;
}

}  // namespace Stonemere
