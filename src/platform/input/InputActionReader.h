#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/input/InputActionAsset.h"

namespace Stonemere {

// Thrown for a description that cannot be read; the message names the description and the fault.
class InputActionsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
  // `source` names the description in messages (an asset name or a file).
  static std::unique_ptr<InputActionAsset> Read(std::string_view json, std::string_view source);
};

}  // namespace Stonemere
