/*
 * Queues pointer, scroll, text and key input and turns it into calls on interface behaviours.
 * Process works through the queue in order; pointer input is hit-tested with Raycast, and
 * FindEventTarget then climbs from the hit object to the nearest one that handles the event. A
 * press picks its down, click and drag targets, which are kept as raw pointers, so Forget has to
 * clear them when a behaviour goes. Text and keys skip the hit test and go to the selected
 * behaviour.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

// The matches are gathered before a caller runs them, so a handler that adds a component does not
// disturb the walk over the object's components.
std::vector<UIBehaviour*> EventHandlersOf(const GameObject& object, unsigned kind) {
  std::vector<UIBehaviour*> found;
  for (const auto& component : object.Components()) {
    auto* behaviour = dynamic_cast<UIBehaviour*>(component.get());
    if (behaviour && !behaviour->IsDestroyed() && behaviour->IsActiveAndEnabled() && (behaviour->HandledEvents() & kind))
      found.push_back(behaviour);
  }
  return found;
}

GameObject* FindEventTarget(GameObject* object, unsigned kind) {
  // The climb starts at the object itself: a hit on a label that handles no clicks, inside a
  // button, gives the button.
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
    if (!EventHandlersOf(t->GetGameObject(), kind).empty()) return &t->GetGameObject();
  return nullptr;
}

EventSystem* EventsOf(const Component& component) {
  Engine* engine = component.GetEngine();
  return engine ? engine->GetEventSystem() : nullptr;
}

EventSystem::Input EventSystem::PointerInput(Input::Kind kind, std::int64_t id, Vector2 position) {
  Input input;
  input.What = kind;
  input.PointerId = id;
  input.Position = position;
  return input;
}

void EventSystem::InjectPointerDown(std::int64_t id, Vector2 position) {
  // Latest moves at once while Data.Position waits for Process, so queries made in between already
  // see the new place.
  PointerFor(id).Latest = position;
  _queue.push_back(PointerInput(Input::Kind::Down, id, position));
}

void EventSystem::InjectPointerMove(std::int64_t id, Vector2 position) {
  PointerFor(id).Latest = position;
  _queue.push_back(PointerInput(Input::Kind::Move, id, position));
}

void EventSystem::InjectPointerUp(std::int64_t id, Vector2 position) {
  PointerFor(id).Latest = position;
  _queue.push_back(PointerInput(Input::Kind::Up, id, position));
}

void EventSystem::InjectScroll(Vector2 position, float steps) {
  Input input = PointerInput(Input::Kind::Scroll, MousePointerId, position);
  input.Steps = steps;
  _queue.push_back(input);
}

void EventSystem::InjectText(std::string text) {
  Input input;
  input.What = Input::Kind::Text;
  input.Text = std::move(text);
  _queue.push_back(std::move(input));
}

void EventSystem::InjectKey(UIKey key) {
  Input input;
  input.What = Input::Kind::Key;
  input.Key = key;
  _queue.push_back(input);
}

EventSystem::Pointer& EventSystem::PointerFor(std::int64_t id) {
  for (Pointer& p : _pointers)
    if (p.Data.PointerId == id) return p;
  Pointer& p = _pointers.emplace_back();
  p.Data.PointerId = id;
  return p;
}

const EventSystem::Pointer* EventSystem::FindPointer(std::int64_t id) const {
  for (const Pointer& p : _pointers)
    if (p.Data.PointerId == id) return &p;
  return nullptr;
}

void EventSystem::Process() {
  // Handlers may inject more input (tests do); that waits for the next frame.
  std::vector<Input> queue;
  queue.swap(_queue);
  for (Input& input : queue) {
    switch (input.What) {
      case Input::Kind::Down: HandleDown(PointerFor(input.PointerId), input.Position); break;
      case Input::Kind::Move: HandleMove(PointerFor(input.PointerId), input.Position); break;
      case Input::Kind::Up:
        HandleUp(PointerFor(input.PointerId), input.Position);
        // A lifted finger's entry is dropped, so IsPointerOverGameObject then answers false for
        // its id; the mouse keeps its entry.
        if (input.PointerId != MousePointerId) RemovePointer(input.PointerId);
        break;
      case Input::Kind::Scroll: HandleScroll(input.Position, input.Steps); break;
      case Input::Kind::Text:
        if (_selected) _selected->OnTextInput(input.Text);
        break;
      case Input::Kind::Key:
        if (_selected) _selected->OnKey(input.Key);
        break;
    }
  }
}

GameObject* EventSystem::Raycast(Vector2 point) const {
  std::vector<Canvas*> canvases = _canvases.Active();
  // Canvases and items are walked backwards, the reverse of drawing order, so the first hit is the
  // one painted on top.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    // Laid out again for each query, since a handler may have moved or hidden elements after the
    // last pass and left Items stale.
    canvas.UpdateLayout();
    const std::vector<Canvas::Item>& items = canvas.Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      Graphic& graphic = *item->Element;
      if (!graphic.RaycastTarget || !item->BlocksPointer || !item->Clip.Contains(point)) continue;
      const RectTransform& rect = graphic.Rect();
      // HitTest gets the point in the element's own space, with the position, rotation and scale
      // of its map already undone.
      const Vector2 local = rect.CachedLocalToWorld().Inverse().Apply(point);
      if (graphic.HitTest(local, rect.CachedRect())) return &graphic.GetGameObject();
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(std::int64_t id) const {
  const Pointer* p = FindPointer(id);
  if (!p) return false;
  return Raycast(p->Latest) != nullptr;
}

bool EventSystem::PointerPosition(std::int64_t id, Vector2& position) const {
  const Pointer* p = FindPointer(id);
  if (!p) return false;
  position = p->Latest;
  return true;
}

void EventSystem::SetSelected(UIBehaviour* behaviour) {
  if (behaviour == _selected) return;
  UIBehaviour* previous = _selected;
  _selected = behaviour;
  // _selected already holds the new value when the callbacks run, so one that reads Selected sees
  // it, and one that selects the same behaviour again returns at once.
  if (previous) previous->OnDeselect();
  if (_selected) _selected->OnSelect();
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
  GameObject* hovered = FindEventTarget(hit, UIBehaviour::Enter | UIBehaviour::Exit);
  // Moving between two children of the same handler changes the hit but not the hovered object, so
  // no exit or enter is sent.
  if (hovered == p.Hovered) return;
  GameObject* left = p.Hovered;
  p.Hovered = hovered;
  ExecuteEvent(left, UIBehaviour::Exit, [&](UIBehaviour& b) { b.OnPointerExit(p.Data); });
  ExecuteEvent(hovered, UIBehaviour::Enter, [&](UIBehaviour& b) { b.OnPointerEnter(p.Data); });
}

void EventSystem::HandleDown(Pointer& p, Vector2 position) {
  p.Data.Delta = {};
  p.Data.Position = position;
  p.Data.PressPosition = position;
  p.Data.Pressed = true;
  p.Data.Dragging = false;
  p.Data.Hit = Raycast(position);
  UpdateHover(p, p.Data.Hit);

  p.DownTarget = FindEventTarget(p.Data.Hit, UIBehaviour::Down);
  p.ClickTarget = FindEventTarget(p.Data.Hit, UIBehaviour::Click);
  p.DragTarget = FindEventTarget(p.Data.Hit, UIBehaviour::Drag);
  p.EligibleForClick = p.ClickTarget != nullptr;

  // A press anywhere moves the selection: onto a field, or away from it.
  GameObject* selectable = FindEventTarget(p.Data.Hit, UIBehaviour::Select);
  const std::vector<UIBehaviour*> fields = selectable ? EventHandlersOf(*selectable, UIBehaviour::Select) : std::vector<UIBehaviour*>{};
  // Only the first Select handler on the object takes the selection. This comes before
  // OnPointerDown, so down handlers see the selection already changed.
  SetSelected(fields.empty() ? nullptr : fields.front());
  ExecuteEvent(p.DownTarget, UIBehaviour::Down, [&](UIBehaviour& b) { b.OnPointerDown(p.Data); });
}

void EventSystem::HandleMove(Pointer& p, Vector2 position) {
  p.Data.Delta = position - p.Data.Position;
  p.Data.Position = position;
  // Fingers only exist while they touch; the mouse hovers all the time.
  if (p.Data.PointerId == MousePointerId || p.Data.Pressed) UpdateHover(p, Raycast(position));
  if (!p.Data.Pressed) return;
  // Distance is measured from the press, not from the last move: a press at (100, 100) and a move
  // to (106, 108) are 10 points apart, which starts a drag at the default threshold.
  if (!p.Data.Dragging && p.DragTarget && Vector2::Distance(position, p.Data.PressPosition) >= DragThreshold) {
    p.Data.Dragging = true;
    ExecuteEvent(p.DragTarget, UIBehaviour::Drag, [&](UIBehaviour& b) { b.OnBeginDrag(p.Data); });
    // Dragging something else (a list under a button) cancels the button's press and click.
    if (p.DragTarget != p.ClickTarget) {
      GameObject* down = p.DownTarget;
      p.DownTarget = nullptr;
      p.ClickTarget = nullptr;
      p.EligibleForClick = false;
      if (down != p.DragTarget) ExecuteEvent(down, UIBehaviour::Up, [&](UIBehaviour& b) { b.OnPointerUp(p.Data); });
    }
  }
  // The move that starts a drag gets here too, so OnBeginDrag is followed by OnDrag for the same
  // position.
  if (p.Data.Dragging) ExecuteEvent(p.DragTarget, UIBehaviour::Drag, [&](UIBehaviour& b) { b.OnDrag(p.Data); });
}

void EventSystem::HandleUp(Pointer& p, Vector2 position) {
  if (!p.Data.Pressed) return;
  p.Data.Delta = position - p.Data.Position;
  p.Data.Position = position;
  p.Data.Hit = Raycast(position);
  GameObject* releasedOver = FindEventTarget(p.Data.Hit, UIBehaviour::Click);
  GameObject* down = p.DownTarget;
  // A click needs the release to lead to the same click target as the press; releasing over a
  // different child of the same button still counts.
  GameObject* click = p.EligibleForClick && releasedOver == p.ClickTarget ? p.ClickTarget : nullptr;
  GameObject* drag = p.Data.Dragging ? p.DragTarget : nullptr;
  // The press is cleared before the handlers run, and the locals keep its targets for the calls
  // below. Dragging stays set until they are done, so up and click handlers can still tell that
  // the pointer was dragged.
  p.Data.Pressed = false;
  p.DownTarget = p.ClickTarget = p.DragTarget = nullptr;
  p.EligibleForClick = false;

  // Destruction waits for the end of the frame, so the targets stay valid through these calls.
  ExecuteEvent(down, UIBehaviour::Up, [&](UIBehaviour& b) { b.OnPointerUp(p.Data); });
  ExecuteEvent(click, UIBehaviour::Click, [&](UIBehaviour& b) { b.OnPointerClick(p.Data); });
  ExecuteEvent(drag, UIBehaviour::Drag, [&](UIBehaviour& b) { b.OnEndDrag(p.Data); });
  p.Data.Dragging = false;
  // A lifted finger hovers over nothing; passing null sends the exit.
  if (p.Data.PointerId != MousePointerId) UpdateHover(p, nullptr);
}

void EventSystem::HandleScroll(Vector2 position, float steps) {
  Pointer& mouse = PointerFor(MousePointerId);
  mouse.Data.Position = mouse.Latest = position;
  mouse.Data.ScrollDelta = steps;
  mouse.Data.Hit = Raycast(position);
  ExecuteEvent(FindEventTarget(mouse.Data.Hit, UIBehaviour::Scroll), UIBehaviour::Scroll,
               [&](UIBehaviour& b) { b.OnScroll(mouse.Data); });
  // Reset so that later mouse events do not carry the steps of this scroll.
  mouse.Data.ScrollDelta = 0.0f;
}

void EventSystem::RemovePointer(std::int64_t id) {
  std::erase_if(_pointers, [id](const Pointer& p) { return p.Data.PointerId == id; });
}

void EventSystem::Forget(const UIBehaviour& behaviour) {
  const GameObject* object = &behaviour.GetGameObject();
  for (Pointer& p : _pointers) {
    if (p.Hovered == object) p.Hovered = nullptr;
    if (p.DownTarget == object) p.DownTarget = nullptr;
    if (p.ClickTarget == object) {
      p.ClickTarget = nullptr;
      p.EligibleForClick = false;
    }
    if (p.DragTarget == object) p.DragTarget = nullptr;
  }
  if (_selected != &behaviour) return;
  // Cleared directly rather than through SetSelected, which would call OnDeselect on the behaviour
  // that is going.
  _selected = nullptr;
  // A field that goes while typed into has no deselection of its own to stop the typing.
  if (_takesText) SetTextInputWanted(false);
}

void EventSystem::SetTextInputWanted(bool wanted) {
  // The flag is set first, so TakesText already gives the new answer inside the callback.
  _takesText = wanted;
  if (OnTextInputWanted) OnTextInputWanted(wanted);
}

}  // namespace Stonemere
