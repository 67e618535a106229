#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEventData.h"

namespace Stonemere {

enum class UIKey { Backspace, Delete, Enter, Left, Right, Home, End, Escape };

// An interface component that reacts to pointers. The event system sends each event to the
// nearest object, from the one hit upwards, with a behaviour that handles that kind of event.
class UIBehaviour : public Component {
 public:
  enum Handles : unsigned {
    Enter = 1 << 0,
    Exit = 1 << 1,
    Down = 1 << 2,
    Up = 1 << 3,
    Click = 1 << 4,
    Drag = 1 << 5,  // begin drag, drag, end drag
    Scroll = 1 << 6,
    Select = 1 << 7,  // selection, typed text and keys
  };
  virtual unsigned HandledEvents() const = 0;

  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnTextInput(std::string_view) {}
  virtual void OnKey(UIKey) {}

  ~UIBehaviour() override;
  // Releases the presses, hovers and selection the event system holds on this behaviour.
  void OnDisable() override;
};

}  // namespace Stonemere
