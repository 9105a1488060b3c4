#pragma once
#include <QJsonObject>

#include "ui/game.h"

namespace script {

// The whole game as one JSON object: the hero record, the area, battle slots 0..4, the
// selections, what is on screen and the captions of every shown label and button. Texts are
// decoded to UTF-8.
QJsonObject snapshot(ui::Game& g);

}  // namespace script
