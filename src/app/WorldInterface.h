#pragma once

namespace Stonemere {

class Scene;
class UIManager;

// The world scene's interface layer: the screen stack with the play screen as screen 0, the
// loading panel the world reports its start-up through, and the frames-per-second counter.
UIManager& BuildWorldInterface(Scene& scene);

}  // namespace Stonemere
