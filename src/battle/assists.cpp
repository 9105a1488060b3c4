#include "battle/assists.h"

namespace battle {

void roll_assists(ui::Game& g) { (void)g; }

}  // namespace battle
