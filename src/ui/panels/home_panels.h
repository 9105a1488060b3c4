#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The home room and the pet panel.
struct HomePanels {
  void layout(Form& f);
};

}  // namespace ui
