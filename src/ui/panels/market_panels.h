#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The star shop, the toy shop, and the sword and card shops.
struct MarketPanels {
  void layout(Form& f);
};

}  // namespace ui
