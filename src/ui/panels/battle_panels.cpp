#include "ui/panels/battle_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void BattlePanels::layout(Form& f) { (void)f; }

}  // namespace ui
