#pragma once
// How a label's text is laid out in lines.
#include <QString>
#include <QStringList>

#include "app/game_text.h"
#include "platform/component.h"

namespace app {

// Lays a label's text out in lines: CR breaks a line; with word wrap, lines longer than the
// label break where the language allows (breaks_around, kinsoku; never inside a run of Latin
// letters and digits, nor next to one, nor inside a run of kanji that touches one). Lines are
// one font height apart, with no extra leading, as on the fonts the game was laid out with, so
// the status lines meet the gauges laid over them.
QStringList label_lines(const QString& text, const GameText& fm, int width, bool wrap);
// The same in the font at the game's own size, kept for the texts laid out last: a label is laid
// out on every paint, and again when it changes, mostly with a text laid out before.
QStringList label_lines(const QString& text, const platform::Font& f, int width, bool wrap);

inline int line_height(const platform::Font& f) { return f.px; }

}  // namespace app
