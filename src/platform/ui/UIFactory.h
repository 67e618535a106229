#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace Stonemere {

class Scene;
class Transform;
class GameObject;
class RectTransform;
class Canvas;
class Image;
class Label;
class Button;
class InputField;

// Short ways to build interface objects in scene builders and tests. Elements are placed by an
// anchor (a point of the parent, as a fraction), an offset from it and a size, in the canvas's
// reference units.
class UIFactory {
 public:
  static Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
  static RectTransform& CreateRect(Transform& parent, std::string name, Vector2 anchor = {0.5f, 0.5f},
                                   Vector2 position = {}, Vector2 size = {100, 100});
  // Fills the parent, inset by a margin on every side.
  static RectTransform& CreateStretched(Transform& parent, std::string name, float margin = 0.0f);
  static Image& CreateImage(Transform& parent, std::string name, const std::string& sprite, Vector2 anchor = {0.5f, 0.5f},
                            Vector2 position = {}, Vector2 size = {100, 100});
  static Label& CreateLabel(Transform& parent, std::string name, std::string text, float fontSize,
                            Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {}, Vector2 size = {300, 60});
  // A button picture with a centred label child named "Text" (no label when `text` is empty).
  static Button& CreateButton(Transform& parent, std::string name, const std::string& sprite, std::string text,
                              Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {}, Vector2 size = {240, 90});
  // A one-line text box on the "field" picture: dark text, and `placeholder` in grey while empty.
  static InputField& CreateInputField(Transform& parent, std::string name, std::string placeholder, float fontSize,
                                      Vector2 anchor = {0.5f, 0.5f}, Vector2 position = {}, Vector2 size = {380, 70});
};

}  // namespace Stonemere
