#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIBehaviour.h"

namespace Stonemere {

class CanvasList;
class Component;
class GameObject;
class Graphic;

// Turns pointer input into interface events: hit tests the topmost active raycast target under
// each pointer (the mouse and every touching finger), and sends enter, exit, down, up, click,
// drag and scroll to the behaviours that handle them. Input arrives through the Inject calls
// (from the window adapter, or from tests) and is handled in Process, once a frame before the
// scene's Update, so a click's effects are seen by every Update of the same frame.
class EventSystem {
 public:
  static constexpr std::int64_t MousePointerId = -1;

  // Hit-tests the canvases of `canvases` (its interface runtime's).
  explicit EventSystem(const CanvasList& canvases) : _canvases(canvases) {}
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Screen points, origin at the bottom left. Touch fingers use their own ids (0 and up).
  void InjectPointerDown(std::int64_t pointerId, Vector2 position);
  void InjectPointerMove(std::int64_t pointerId, Vector2 position);
  void InjectPointerUp(std::int64_t pointerId, Vector2 position);
  void InjectScroll(Vector2 position, float steps);
  void InjectText(std::string text);
  void InjectKey(UIKey key);

  // Handles the queued input in arrival order.
  void Process();

  // Whether the pointer is on an interface element now: the mouse at its last position, a
  // touch while its finger is down. Unknown pointers are not over anything.
  bool IsPointerOverGameObject(std::int64_t pointerId = MousePointerId) const;
  // The object of the topmost raycast target at a screen point, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  bool PointerPosition(std::int64_t pointerId, Vector2& position) const;

  UIBehaviour* Selected() const { return _selected; }
  void SetSelected(UIBehaviour* behaviour);
  // Told when typing starts or stops, so the window can switch text input on and off.
  std::function<void(bool)> OnTextInputWanted;
  // A text field calls this as its typing starts and stops.
  void SetTextInputWanted(bool wanted);
  // While a text field is typed into, the keys are its own, not the game's.
  bool TakesText() const { return _takesText; }

  // Movement before a press turns into a drag, in screen points.
  float DragThreshold = 10.0f;

  void Forget(const UIBehaviour& behaviour);

 private:
  struct Pointer {
    PointerEventData Data;
    // The objects whose behaviours receive this pointer's events.
    GameObject* Hovered = nullptr;
    GameObject* DownTarget = nullptr;
    GameObject* ClickTarget = nullptr;
    GameObject* DragTarget = nullptr;
    bool EligibleForClick = false;
    // Where the pointer is as of the newest input, before it is handled: the over-interface
    // query answers for this position.
    Vector2 Latest;
  };
  struct Input {
    enum class Kind { Down, Move, Up, Scroll, Text, Key } What = Kind::Move;
    std::int64_t PointerId = MousePointerId;
    Vector2 Position;
    float Steps = 0.0f;
    std::string Text;
    UIKey Key = UIKey::Enter;
  };
  static Input PointerInput(Input::Kind kind, std::int64_t id, Vector2 position);
  Pointer& PointerFor(std::int64_t id);
  const Pointer* FindPointer(std::int64_t id) const;
  void HandleDown(Pointer& p, Vector2 position);
  void HandleMove(Pointer& p, Vector2 position);
  void HandleUp(Pointer& p, Vector2 position);
  void HandleScroll(Vector2 position, float steps);
  void UpdateHover(Pointer& p, GameObject* hit);
  void RemovePointer(std::int64_t id);

  std::vector<Pointer> _pointers;
  std::vector<Input> _queue;
  const CanvasList& _canvases;
  UIBehaviour* _selected = nullptr;
  bool _takesText = false;
};

// The event system of the engine the component runs in; null without an interface runtime.
EventSystem* EventsOf(const Component& component);

// The nearest object, from `object` upwards, with a live behaviour that handles `kind`.
GameObject* FindEventTarget(GameObject* object, unsigned kind);
// Runs `call` on every live behaviour of `target` that handles `kind`, in component order.
template <class F>
void ExecuteEvent(GameObject* target, unsigned kind, F&& call);
std::vector<UIBehaviour*> EventHandlersOf(const GameObject& object, unsigned kind);

template <class F>
void ExecuteEvent(GameObject* target, unsigned kind, F&& call) {
  if (!target) return;
  for (UIBehaviour* behaviour : EventHandlersOf(*target, kind)) call(*behaviour);
}

}  // namespace Stonemere
