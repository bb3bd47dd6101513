#pragma once

#include <QImage>

class QWidget;

// Comparing what repaints have left on the screen with a drawing made from scratch.
namespace testsupport {

/// What `window` shows now: the pixels its repaints have left on the screen.
QImage pixelsOnScreen(QWidget *window);

/// `window` drawn from scratch, as a repaint of all of it would draw it.
QImage drawnAfresh(QWidget *window);

/// Whether the screen comes, within two seconds, to show exactly what drawing `window` from
/// scratch shows. A window server may take a moment to show what the program sent it; stale
/// pixels stay.
bool comesToShowAFreshDrawing(QWidget *window);

/// How many pixels of `a` and `b` differ by more than `tolerance` in some colour channel;
/// every pixel when the sizes differ.
int pixelsApart(const QImage &a, const QImage &b, int tolerance = 8);

} // namespace testsupport
