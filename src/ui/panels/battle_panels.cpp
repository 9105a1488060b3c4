#include "ui/panels/battle_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void BattlePanels::layout(Form& f) { button(f.battle_box, Button50, "逃亡", 4, 12, 33, 137); }

}  // namespace ui
