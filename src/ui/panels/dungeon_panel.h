#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The dungeon commands on danjyon_box.
struct DungeonPanel {
  void layout(Form& f);
};

}  // namespace ui
