#include "ui/panels/market_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void MarketPanels::layout(Form& f) { (void)f; }

}  // namespace ui
