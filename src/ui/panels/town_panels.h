#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The inn, the tool shop and the inventory.
struct TownPanels {
  void layout(Form& f);
};

}  // namespace ui
