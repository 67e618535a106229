#pragma once
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Stonemere {

class Label;

// A one-line text box. Pressing it starts typing (the window's text input is switched on);
// typed text is appended, Backspace removes the last character, Enter or a press elsewhere ends
// the edit. How many characters a field takes is for the screen to decide in OnValueChanged.
class InputField : public Selectable {
 public:
  Label* TextLabel = nullptr;    // shows the text, with a caret while typing
  Label* Placeholder = nullptr;  // shown while the text is empty
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;

  const std::string& Text() const { return _text; }
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool IsFocused() const { return _focused; }

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | Select; }
  void Start() override;
  void Update() override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(std::string_view text) override;
  void OnKey(UIKey key) override;

 private:
  void Refresh();
  std::string _text;
  bool _focused = false;
  float _blink = 0.0f;
};

}  // namespace Stonemere
