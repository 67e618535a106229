#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/JsonFields.h"
#include "platform/input/InputActionAsset.h"

namespace Stonemere {

// Reads an input-actions description (JSON):
//   { "name": "...", "controlSchemes": [], "maps": [ { "name", "id", "actions": [
//       { "name", "id", "type": "Button" | "PassThrough" | "Value", "expectedControlType",
//         "processors": ["ScaleVector2"], "interactions": ["Press"], "initialStateCheck": false,
//         "bindings": [ { "id", "path": "<Keyboard>/space", "groups": "",
//                         "processors": [], "interactions": [] },
//                       { "id", "name": "2D Vector", "composite": "2DVector",
//                         "mode": "DigitalNormalized",
//                         "parts": [ { "id", "name": "up", "path": "<Keyboard>/w" }, ... ] } ] } ] } ] }
// Names must be unique within their map, maps within the description.
class InputActionReader {
 public:
  // `source` names the description in messages (an asset name or a file). A description that
  // cannot be read throws a JsonFields::Error naming the source, the field and the fault.
  static std::unique_ptr<InputActionAsset> Read(std::string_view json, std::string_view source);
};

}  // namespace Stonemere
