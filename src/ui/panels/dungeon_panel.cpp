#include "ui/panels/dungeon_panel.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void DungeonPanel::layout(Form& f) { (void)f; }

}  // namespace ui
