#pragma once
// The captions of the buttons Qt makes for the window's own boxes (the question, the backlog),
// in the game's language. One place, so that a translation changes them all.
#include <QString>

namespace app::captions {

inline QString yes() { return QStringLiteral("はい"); }
inline QString no() { return QStringLiteral("いいえ"); }
inline QString close() { return QStringLiteral("閉じる"); }

}  // namespace app::captions
