#pragma once
// The keyboard's focus ring: shown from a key press to the next click, in colours that stand out
// from the window's teal and from any button face.
#include <QColor>
#include <QRect>

class QPainter;

namespace app {

// Dark outside, light inside: the dark band meets the window or panel around the button and the
// face inside it; the light band keeps it visible on a dark face.
inline const QColor kRingDark{0, 0, 0};
inline const QColor kRingLight{255, 255, 255};

// The contrast ratio of two colours as accessibility guidelines define it (1 to 21).
double contrast_ratio(const QColor& a, const QColor& b);

// Draws the ring along the inside of `r` (a button's own rectangle), its bands `zoom` thick.
void paint_focus_ring(QPainter& p, const QRect& r, int zoom);

}  // namespace app
