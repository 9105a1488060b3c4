#pragma once
// The captions of the buttons Qt makes for the window's own boxes (the question, the backlog),
// in the game's language. One place, so that a translation changes them all.
#include <QString>

#include "app/frontend.h"

namespace app::captions {

inline QString yes() { return Frontend::own("はい"); }
inline QString no() { return Frontend::own("いいえ"); }
inline QString close() { return Frontend::own("閉じる"); }

}  // namespace app::captions
