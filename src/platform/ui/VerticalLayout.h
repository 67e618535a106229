#pragma once
#include "platform/ui/LayoutGroup.h"

namespace Stonemere {

// Stacks the children top to bottom, each as wide as the element (less padding) and as tall
// as its own height.
class VerticalLayout : public LayoutGroup {
 public:
  float Spacing = 0.0f;
  bool Arrange(const UIRect& ownRect) override;
};

}  // namespace Stonemere
