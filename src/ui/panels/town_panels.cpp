#include "ui/panels/town_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void TownPanels::layout(Form& f) { (void)f; }

}  // namespace ui
