/*
 * Turns a JSON description into an asset of maps, actions and bindings, checking the values it
 * reads on the way. Read walks the tree from the root down, while the helpers fetch one field or
 * list at a time and carry a `where` path so that a fault names its place. The first fault throws
 * and the half-built asset is freed by its unique_ptr, so a caller gets a complete asset or an
 * exception. Keys the code does not ask for are ignored.
 */
#include "platform/input/InputActionReader.h"

#include <nlohmann/json.hpp>

#include "platform/engine/JsonFields.h"

namespace Stonemere {

namespace {
using nlohmann::json;

// `where` is the path of the object being read, e.g. maps["Player"].actions["Jump"].
struct Context {
  std::string Source;
  // Must not return, because callers go straight on to use the value they have just checked.
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    JsonFields::Fail(Source, where, problem);
  }
  static std::string Field(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
  }
};

// An absent optional field gives an empty text, but a field of the wrong type fails even when it
// is optional. A required field may still be an empty text.
std::string Text(const Context& c, const json& object, const char* key, const std::string& where, bool required = true) {
  const auto it = object.find(key);
  if (it == object.end()) {
    if (required) c.Fail(Context::Field(where, key), "is missing");
    return {};
  }
  if (!it->is_string()) c.Fail(Context::Field(where, key), "must be a text");
  return it->get<std::string>();
}

const json& List(const Context& c, const json& object, const char* key, const std::string& where) {
  // Static because a reference to it is returned; a missing list thus reads like an empty one.
  // Other results point into `object`, which must outlive the loop over them.
  static const json empty = json::array();
  const auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_array()) c.Fail(Context::Field(where, key), "must be a list");
  return *it;
}

std::vector<InputProcessor> Processors(const Context& c, const json& object, const std::string& where) {
  std::vector<InputProcessor> out;
  for (const json& item : List(c, object, "processors", where)) {
    if (!item.is_string()) c.Fail(where, "a processor is not a text");
    InputProcessor p;
    std::string error;
    if (!InputProcessor::Parse(item.get<std::string>(), p, error)) c.Fail(where, error);
    out.push_back(std::move(p));
  }
  return out;
}

std::vector<std::string> Interactions(const Context& c, const json& object, const std::string& where) {
  std::vector<std::string> out;
  for (const json& item : List(c, object, "interactions", where)) {
    if (!item.is_string()) c.Fail(where, "an interaction is not a text");
    std::string name = item.get<std::string>();
    if (name != "Press") c.Fail(where, "unknown interaction \"" + name + "\"");
    out.push_back(std::move(name));
  }
  return out;
}

// `close + 2` is where the control name starts and must lie inside the text: "<Keyboard>/" has
// `close` 9 and size 11, so it fails, while "<Keyboard>/space" passes. Only the shape is checked,
// not whether the device or control exists.
void CheckPath(const Context& c, const std::string& path, const std::string& where) {
  const auto close = path.find(">/");
  if (path.empty() || path.front() != '<' || close == std::string::npos || close + 2 >= path.size())
    c.Fail(where, "bad control path \"" + path + "\" (expected \"<Device>/control\")");
}

void ReadBindings(const Context& c, const json& jsonAction, InputAction& action, const std::string& where) {
  for (const json& jb : List(c, jsonAction, "bindings", where)) {
    if (!jb.is_object()) c.Fail(where, "a binding is not an object");
    InputBinding b;
    b.Action = action.Name();
    b.Id = Text(c, jb, "id", where, false);
    b.Groups = Text(c, jb, "groups", where, false);
    b.Processors = Processors(c, jb, where);
    b.Interactions = Interactions(c, jb, where);
    if (jb.contains("composite")) {
      b.IsComposite = true;
      b.Path = Text(c, jb, "composite", where);
      if (b.Path != "2DVector") c.Fail(where, "unknown composite \"" + b.Path + "\"");
      b.Name = Text(c, jb, "name", where, false);
      b.CompositeMode = Text(c, jb, "mode", where, false);
      if (!b.CompositeMode.empty() && b.CompositeMode != "DigitalNormalized" && b.CompositeMode != "Digital" &&
          b.CompositeMode != "Analog")
        c.Fail(where, "unknown composite mode \"" + b.CompositeMode + "\"");
      // The composite must go in before its parts, because a part carries no link to it beyond its
      // place in the list.
      action.AddBinding(b);
      for (const json& jp : List(c, jb, "parts", where)) {
        if (!jp.is_object()) c.Fail(where, "a composite part is not an object");
        InputBinding part;
        part.Action = action.Name();
        part.IsPartOfComposite = true;
        part.Id = Text(c, jp, "id", where, false);
        part.Name = Text(c, jp, "name", where);
        if (part.Name != "up" && part.Name != "down" && part.Name != "left" && part.Name != "right")
          c.Fail(where, "unknown 2DVector part \"" + part.Name + "\"");
        part.Path = Text(c, jp, "path", where);
        CheckPath(c, part.Path, where);
        // A part has its own groups; those of the composite are not copied down to it.
        part.Groups = Text(c, jp, "groups", where, false);
        action.AddBinding(std::move(part));
      }
      // A composite has no control path, and the check below would reject "2DVector".
      continue;
    }
    b.Path = Text(c, jb, "path", where);
    CheckPath(c, b.Path, where);
    action.AddBinding(std::move(b));
  }
}

InputActionType ActionType(const Context& c, const std::string& text, const std::string& where) {
  if (text == "Button") return InputActionType::Button;
  if (text == "PassThrough") return InputActionType::PassThrough;
  if (text == "Value") return InputActionType::Value;
  // No return is needed after this, since Fail never comes back.
  c.Fail(where, "unknown action type \"" + text + "\"");
}
}  // namespace

std::unique_ptr<InputActionAsset> InputActionReader::Read(std::string_view text, std::string_view source) {
  const Context c{std::string(source)};
  const json root = JsonFields::Parse(text, c.Source);
  if (!root.is_object()) c.Fail("", "expected an object");
  auto asset = std::make_unique<InputActionAsset>(Text(c, root, "name", ""));
  for (const json& scheme : List(c, root, "controlSchemes", "")) {
    if (!scheme.is_object() && !scheme.is_string()) c.Fail("controlSchemes", "a control scheme is neither a name nor an object");
    asset->ControlSchemes().push_back(scheme.is_string() ? scheme.get<std::string>() : Text(c, scheme, "name", "controlSchemes[]"));
  }
  for (const json& jm : List(c, root, "maps", "")) {
    if (!jm.is_object()) c.Fail("maps", "a map is not an object");
    const std::string mapName = Text(c, jm, "name", "maps[]");
    const std::string mapWhere = "maps[\"" + mapName + "\"]";
    // The lookup ignores case and also matches ids, so "player" after "Player" is refused, and so
    // is a name equal to an earlier map's id.
    if (asset->FindActionMap(mapName)) c.Fail(mapWhere, "appears twice");
    InputActionMap& map = asset->AddMap(mapName, Text(c, jm, "id", mapWhere, false));
    for (const json& ja : List(c, jm, "actions", mapWhere)) {
      if (!ja.is_object()) c.Fail(mapWhere + ".actions", "an action is not an object");
      const std::string name = Text(c, ja, "name", mapWhere + ".actions[]");
      const std::string where = mapWhere + ".actions[\"" + name + "\"]";
      // Looks in this map only, so two maps may each have an action of the same name.
      if (map.FindAction(name)) c.Fail(where, "appears twice");
      InputAction& action = map.AddAction(name, Text(c, ja, "id", where, false), ActionType(c, Text(c, ja, "type", where), where),
                                          Text(c, ja, "expectedControlType", where, false));
      action.SetProcessors(Processors(c, ja, where));
      action.SetInteractions(Interactions(c, ja, where));
      // When the key is absent the action keeps the setting it was built with.
      if (const auto it = ja.find("initialStateCheck"); it != ja.end()) {
        if (!it->is_boolean()) c.Fail(where + ".initialStateCheck", "must be true or false");
        action.SetInitialStateCheck(it->get<bool>());
      }
      ReadBindings(c, ja, action, where);
    }
  }
  return asset;
}

}  // namespace Stonemere
