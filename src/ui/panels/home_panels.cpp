#include "ui/panels/home_panels.h"

#include "ui/form.h"
#include "ui/layout.h"

namespace ui {

using namespace layout;

void HomePanels::layout(Form& f) { (void)f; }

}  // namespace ui
