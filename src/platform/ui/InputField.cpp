/*
 * Keeps the text and focus of an edit and mirrors both into the labels through Refresh. Typed
 * characters and Backspace are ignored without focus and go through SetText, so they notify
 * listeners just as a call from code does. OnSelect and OnDeselect bracket an edit and switch text
 * input on and off.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Label.h"

namespace Stonemere {

namespace {
// Drops the last UTF-8 character: continuation bytes are 10xxxxxx.
void PopCharacter(std::string& text) {
  // For a two-byte character C3 A9, A9 is a continuation byte and the loop goes on; C3 is the lead
  // byte and ends it.
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}
}  // namespace

void InputField::Start() { Refresh(); }

void InputField::SetText(std::string text) {
  const bool changed = text != _text;
  _text = std::move(text);
  Refresh();
  // The labels are already up to date here. A listener that corrects the text with SetText is
  // called again for that change, while SetTextWithoutNotify stays silent.
  if (changed) OnValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  _text = std::move(text);
  Refresh();
}

void InputField::Update() {
  if (!_focused) return;
  // Unscaled time keeps the caret blinking while the game's time is slowed or stopped.
  _blink += Time::UnscaledDeltaTime();
  if (_blink >= 1.0f) _blink -= 1.0f;
  Refresh();
}

void InputField::OnSelect() {
  if (!Interactable()) return;
  _focused = true;
  _blink = 0.0f;
  if (EventSystem* events = EventsOf(*this)) events->SetTextInputWanted(true);
  Refresh();
}

void InputField::OnDeselect() {
  // Without focus there is no edit to end, so a repeated call does not raise OnEndEdit again.
  if (!_focused) return;
  _focused = false;
  if (EventSystem* events = EventsOf(*this)) events->SetTextInputWanted(false);
  Refresh();
  OnEndEdit.Invoke(_text);
}

void InputField::OnTextInput(std::string_view text) {
  if (!_focused) return;
  std::string typed = _text;
  // A field is one line: line breaks and other control characters are not taken.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) typed.push_back(c);
  SetText(std::move(typed));
}

void InputField::OnKey(UIKey key) {
  if (!_focused) return;
  if (key == UIKey::Backspace && !_text.empty()) {
    std::string shorter = _text;
    PopCharacter(shorter);
    SetText(std::move(shorter));
  } else if (key == UIKey::Enter || key == UIKey::Escape) {
    // If the event system has another selection or is absent, the edit is ended directly. Escape
    // keeps the typed text, just like Enter.
    if (EventSystem* events = EventsOf(*this); events && events->Selected() == this)
      events->SetSelected(nullptr);
    else
      OnDeselect();
  }
}

void InputField::Refresh() {
  // The caret goes into the label alone, so _text and the listeners never see it. It shows during
  // the first half of each second.
  if (TextLabel) TextLabel->Text = _focused && _blink < 0.5f ? _text + "|" : _text;
  if (Placeholder) Placeholder->SetEnabled(_text.empty());
}

}  // namespace Stonemere
