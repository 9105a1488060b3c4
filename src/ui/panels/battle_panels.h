#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The battle: the command panel, the three skill families, the target box and the ending.
struct BattlePanels {
  Component Button50{Kind::button, "Button50"};  // 逃亡

  void layout(Form& f);
};

}  // namespace ui
