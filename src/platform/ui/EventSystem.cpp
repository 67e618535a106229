#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

namespace {
EventSystem* g_current = nullptr;
}

UIBehaviour* FindEventHandler(GameObject* object, unsigned kind) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    for (const auto& component : t->GetGameObject().Components()) {
      auto* behaviour = dynamic_cast<UIBehaviour*>(component.get());
      if (behaviour && !behaviour->IsDestroyed() && behaviour->IsActiveAndEnabled() && (behaviour->HandledEvents() & kind))
        return behaviour;
    }
  }
  return nullptr;
}

EventSystem::EventSystem() { g_current = this; }

EventSystem::~EventSystem() {
  if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::Current() { return g_current; }

EventSystem::Input EventSystem::PointerInput(Input::Kind kind, std::int64_t id, Vector2 position) {
  Input input;
  input.What = kind;
  input.PointerId = id;
  input.Position = position;
  return input;
}

void EventSystem::InjectPointerDown(std::int64_t id, Vector2 position) {
  PointerFor(id).Data.Position = position;
  _queue.push_back(PointerInput(Input::Kind::Down, id, position));
}

void EventSystem::InjectPointerMove(std::int64_t id, Vector2 position) {
  PointerFor(id).Data.Position = position;
  _queue.push_back(PointerInput(Input::Kind::Move, id, position));
}

void EventSystem::InjectPointerUp(std::int64_t id, Vector2 position) {
  PointerFor(id).Data.Position = position;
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
  p.Known = true;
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
  std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    canvas.UpdateLayout();
    const std::vector<Canvas::Item>& items = canvas.Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      Graphic& graphic = *item->Element;
      if (!graphic.RaycastTarget || !item->BlocksPointer || !item->Clip.Contains(point)) continue;
      const RectTransform& rect = graphic.Rect();
      const Vector2 local = rect.CachedLocalToWorld().Inverse().Apply(point);
      if (graphic.HitTest(local, rect.CachedRect())) return &graphic.GetGameObject();
    }
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(std::int64_t id) const {
  const Pointer* p = FindPointer(id);
  if (!p) return false;
  return Raycast(p->Data.Position) != nullptr;
}

bool EventSystem::PointerPosition(std::int64_t id, Vector2& position) const {
  const Pointer* p = FindPointer(id);
  if (!p) return false;
  position = p->Data.Position;
  return true;
}

void EventSystem::SetSelected(UIBehaviour* behaviour) {
  if (behaviour == _selected) return;
  UIBehaviour* previous = _selected;
  _selected = behaviour;
  if (previous) previous->OnDeselect();
  if (_selected) _selected->OnSelect();
}

void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
  UIBehaviour* hovered = FindEventHandler(hit, UIBehaviour::Enter | UIBehaviour::Exit);
  if (hovered == p.Hovered) return;
  if (p.Hovered) p.Hovered->OnPointerExit(p.Data);
  p.Hovered = hovered;
  if (p.Hovered) p.Hovered->OnPointerEnter(p.Data);
}

void EventSystem::HandleDown(Pointer& p, Vector2 position) {
  p.Data.Delta = position - p.Data.Position;
  p.Data.Position = position;
  p.Data.PressPosition = position;
  p.Data.Pressed = true;
  p.Data.Dragging = false;
  p.Data.Hit = Raycast(position);
  UpdateHover(p, p.Data.Hit);

  p.DownHandler = FindEventHandler(p.Data.Hit, UIBehaviour::Down);
  p.ClickHandler = FindEventHandler(p.Data.Hit, UIBehaviour::Click);
  p.DragHandler = FindEventHandler(p.Data.Hit, UIBehaviour::Drag);
  p.EligibleForClick = p.ClickHandler != nullptr;

  // A press anywhere moves the selection: onto a field, or away from it.
  SetSelected(FindEventHandler(p.Data.Hit, UIBehaviour::Select));
  if (p.DownHandler) p.DownHandler->OnPointerDown(p.Data);
}

void EventSystem::HandleMove(Pointer& p, Vector2 position) {
  p.Data.Delta = position - p.Data.Position;
  p.Data.Position = position;
  // Fingers only exist while they touch; the mouse hovers all the time.
  if (p.Data.PointerId == MousePointerId || p.Data.Pressed) UpdateHover(p, Raycast(position));
  if (!p.Data.Pressed) return;
  if (!p.Data.Dragging && p.DragHandler &&
      Vector2::Distance(position, p.Data.PressPosition) >= DragThreshold) {
    p.Data.Dragging = true;
    p.DragHandler->OnBeginDrag(p.Data);
    // Dragging something else (a list under a button) cancels the button's press and click.
    if (p.DragHandler != p.ClickHandler) {
      if (p.DownHandler && p.DownHandler != p.DragHandler) p.DownHandler->OnPointerUp(p.Data);
      p.DownHandler = nullptr;
      p.ClickHandler = nullptr;
      p.EligibleForClick = false;
    }
  }
  if (p.Data.Dragging && p.DragHandler) p.DragHandler->OnDrag(p.Data);
}

void EventSystem::HandleUp(Pointer& p, Vector2 position) {
  if (!p.Data.Pressed) return;
  p.Data.Delta = position - p.Data.Position;
  p.Data.Position = position;
  p.Data.Hit = Raycast(position);
  UIBehaviour* releasedOver = FindEventHandler(p.Data.Hit, UIBehaviour::Click);
  UIBehaviour* down = p.DownHandler;
  UIBehaviour* click = p.EligibleForClick && releasedOver == p.ClickHandler ? p.ClickHandler : nullptr;
  UIBehaviour* drag = p.Data.Dragging ? p.DragHandler : nullptr;
  p.Data.Pressed = false;
  p.DownHandler = p.ClickHandler = p.DragHandler = nullptr;
  p.EligibleForClick = false;

  if (down) down->OnPointerUp(p.Data);
  if (click && !click->IsDestroyed() && click->IsActiveAndEnabled()) click->OnPointerClick(p.Data);
  if (drag && !drag->IsDestroyed()) drag->OnEndDrag(p.Data);
  p.Data.Dragging = false;
  if (p.Data.PointerId != MousePointerId) UpdateHover(p, nullptr);
}

void EventSystem::HandleScroll(Vector2 position, float steps) {
  Pointer& mouse = PointerFor(MousePointerId);
  mouse.Data.Position = position;
  mouse.Data.ScrollDelta = steps;
  mouse.Data.Hit = Raycast(position);
  if (UIBehaviour* handler = FindEventHandler(mouse.Data.Hit, UIBehaviour::Scroll)) handler->OnScroll(mouse.Data);
  mouse.Data.ScrollDelta = 0.0f;
}

void EventSystem::RemovePointer(std::int64_t id) {
  std::erase_if(_pointers, [id](const Pointer& p) { return p.Data.PointerId == id; });
}

void EventSystem::Forget(const UIBehaviour& behaviour) {
  for (Pointer& p : _pointers) {
    if (p.Hovered == &behaviour) p.Hovered = nullptr;
    if (p.DownHandler == &behaviour) p.DownHandler = nullptr;
    if (p.ClickHandler == &behaviour) {
      p.ClickHandler = nullptr;
      p.EligibleForClick = false;
    }
    if (p.DragHandler == &behaviour) p.DragHandler = nullptr;
  }
  if (_selected == &behaviour) _selected = nullptr;
}

}  // namespace Stonemere
