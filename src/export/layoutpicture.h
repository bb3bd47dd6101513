#pragma once

#include "diagramlayout.h"
#include "diagrammodel.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPalette>
#include <QString>

#include <string>
#include <vector>

class QIODevice;
class QPainter;

namespace diagram {

/// How the viewer's windows look, for drawing a diagram worked out by layoutDiagram.
struct LayoutStyle
{
    LayoutMetrics metrics;
    /// Where the container's client area lies inside its frame.
    QMargins containerFrame;
    QPalette palette;
    QFont font;
    QBrush background;
    int listFrameWidth = 1;
    int listItemHeight = 16;
};

/// The style of the application's windows now, measured once on a window frame that is never
/// shown: a diagram of any size is then drawn without a window.
LayoutStyle measuredLayoutStyle();

/// A diagram laid out without windows, with what the viewer shows around it.
struct LaidOutDiagram
{
    DiagramLayout layout;
    /// The container's client area, in twips.
    QSize inner;
    /// The container's caption once the diagram is built.
    QString caption;
};

/// The table `table` and its relation `rows` (1 to MaxRelations) laid out in the viewer's
/// container of `inner` twips.
LaidOutDiagram layOut(const std::string &table, const std::vector<LayoutRow> &rows, QSize inner,
                      const LayoutStyle &style);

/// What the laid-out diagram shows, as the model the DOT graph is written from.
DiagramModel modelOf(const LaidOutDiagram &diagram, const std::vector<LayoutRow> &rows);

/// The part of the workspace the laid-out diagram covers.
QRect layoutArea(const LaidOutDiagram &diagram, const LayoutStyle &style);
/// Draws it as the export draws a diagram on screen, with its area's corner at the origin.
void drawLayout(QPainter &painter, const LaidOutDiagram &diagram, const LayoutStyle &style);
QImage layoutImage(const LaidOutDiagram &diagram, const LayoutStyle &style);
/// Writes it as PNG, favouring speed over the last tenth of the file's size; false when the
/// device refused it.
bool writeLayoutPng(QIODevice &device, const LaidOutDiagram &diagram, const LayoutStyle &style);
/// Writes it as SVG; false when the device refused it.
bool writeLayoutSvg(QIODevice &device, const LaidOutDiagram &diagram, const LayoutStyle &style);

} // namespace diagram
