#pragma once

#include "linepool.h"

#include <QString>

#include <vector>

class QColor;
class QFont;
class QPainter;
class QPalette;
class QRect;

namespace diagram {

class frmCont;

/// Draws the diagram area as shapes and text, with its top left corner at the painter's origin:
/// each window's frame, caption and list items, and the container's lines with their current
/// thickness, at the places and in the stacking order of the workspace. For vector output,
/// where painting the widgets themselves would bring every gradient and bitmap of the style.
void drawDiagramShapes(QPainter &painter, frmCont &container);

// The shapes a diagram is drawn with, wherever its windows and lines come from.

/// A window's frame, title bar and caption; `inner` is its client area.
void drawWindowShape(QPainter &painter, const QRect &outer, const QRect &inner,
                     const QString &caption, bool active, const QPalette &palette,
                     const QFont &font);
/// The box of a list, before its items.
void drawListBoxShape(QPainter &painter, const QRect &box, const QPalette &palette);
/// One item of a list; the painter is clipped to the list's inside by the caller.
void drawListItemShape(QPainter &painter, const QRect &item, const QString &text, bool selected,
                       const QPalette &palette);
/// The visible lines, their ends in twips of `client`, clipped to it.
void drawLineShapes(QPainter &painter, const std::vector<LineShape> &lines, const QRect &client,
                    const QColor &colour, int twipsPerPixelX, int twipsPerPixelY);

} // namespace diagram
