/*
 * Assembles interface objects from a game object, a RectTransform and the components on top.
 * CreateRect is the base step: images and labels add one component to its object, and CreateButton
 * and CreateInputField build on CreateImage, so picture and control sit on the same object with
 * their text in child objects. The returned references point at components of objects created in
 * the scene, which the caller can go on configuring.
 */
#include "platform/ui/UIFactory.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Stonemere {

Canvas& UIFactory::CreateCanvas(Scene& scene, std::string name, int sortOrder) {
  GameObject& object = scene.CreateObject(std::move(name));
  object.AddComponent<RectTransform>();
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SortOrder = sortOrder;
  return canvas;
}

RectTransform& UIFactory::CreateRect(Transform& parent, std::string name, Vector2 anchor, Vector2 position, Vector2 size) {
  // The new object goes into the parent's own scene, so callers need not pass one.
  GameObject& object = parent.GetGameObject().GetScene().CreateObject(std::move(name), &parent);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.SetAnchor(anchor);
  rect.AnchoredPosition = position;
  rect.SizeDelta = size;
  return rect;
}

RectTransform& UIFactory::CreateStretched(Transform& parent, std::string name, float margin) {
  // The default anchor, position and size are placeholders here; Stretch then lays the rectangle
  // out against the parent.
  RectTransform& rect = CreateRect(parent, std::move(name));
  rect.Stretch(margin, margin, margin, margin);
  return rect;
}

Image& UIFactory::CreateImage(Transform& parent, std::string name, const std::string& sprite, Vector2 anchor,
                              Vector2 position, Vector2 size) {
  RectTransform& rect = CreateRect(parent, std::move(name), anchor, position, size);
  Image& image = rect.GetGameObject().AddComponent<Image>();
  // With an empty sprite name the image keeps whatever it was constructed with.
  if (!sprite.empty()) image.SetSprite(sprite);
  return image;
}

Label& UIFactory::CreateLabel(Transform& parent, std::string name, std::string text, float fontSize, Vector2 anchor,
                              Vector2 position, Vector2 size) {
  RectTransform& rect = CreateRect(parent, std::move(name), anchor, position, size);
  Label& label = rect.GetGameObject().AddComponent<Label>();
  label.Text = std::move(text);
  label.FontSize = fontSize;
  return label;
}

Button& UIFactory::CreateButton(Transform& parent, std::string name, const std::string& sprite, std::string text,
                                Vector2 anchor, Vector2 position, Vector2 size) {
  Image& image = CreateImage(parent, std::move(name), sprite, anchor, position, size);
  Button& button = image.GetGameObject().AddComponent<Button>();
  if (!text.empty()) {
    GameObject& labelObject = image.GetScene().CreateObject("Text", &image.GetTransform());
    RectTransform& rect = labelObject.AddComponent<RectTransform>();
    rect.Stretch(12, 10, 12, 4);
    Label& label = labelObject.AddComponent<Label>();
    label.Text = std::move(text);
    // Scales the text with the button height up to a cap: the default height of 90 gives 37.8, and
    // anything taller than about 95 gets 40.
    label.FontSize = std::min(40.0f, size.y * 0.42f);
    label.BestFit = true;
    label.ShadowColor = Color(0, 0, 0, 0.35f);
  }
  return button;
}

InputField& UIFactory::CreateInputField(Transform& parent, std::string name, std::string placeholder, float fontSize,
                                        Vector2 anchor, Vector2 position, Vector2 size) {
  Image& field = CreateImage(parent, std::move(name), "field", anchor, position, size);
  // Builds both text children the same way, so the typed text and the placeholder have identical
  // insets, size and alignment and appear in the same place. The label is made with CreateLabel's
  // default placement, which Stretch then replaces.
  const auto line = [&](const char* part, std::string text, Color tint) -> Label& {
    Label& label = CreateLabel(field.GetTransform(), part, std::move(text), fontSize);
    label.Rect().Stretch(20, 0, 20, 0);
    label.Alignment = TextAnchor::MiddleLeft;
    label.Tint = tint;
    label.Wrap = false;
    return label;
  };
  InputField& input = field.GetGameObject().AddComponent<InputField>();
  // The field refers to its labels by pointer; they are children of the field's object, created
  // just for it.
  input.TextLabel = &line("Text", "", Color(0.12f, 0.14f, 0.2f, 1.0f));
  input.Placeholder = &line("Placeholder", std::move(placeholder), Color(0.5f, 0.52f, 0.58f, 1.0f));
  return input;
}

}  // namespace Stonemere
