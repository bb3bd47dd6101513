#pragma once

#include <QImage>
#include <QRect>

class QMdiArea;
class QPainter;

namespace diagram {

class frmCont;

/// The workspace the container's diagram lies in; nullptr while the container is not loaded.
QMdiArea *diagramWorkspace(frmCont &container);

/// The part of the workspace the diagram covers, in the coordinates of the workspace's viewport:
/// the container and every window shown over it, including what lies scrolled out of view.
QRect diagramArea(frmCont &container);

/// Paints the diagram area with its top left corner at the painter's origin: the workspace's
/// background, then each window at its place in stacking order, with its lines as they are
/// drawn now.
void paintDiagram(QPainter &painter, frmCont &container);

/// The diagram area at full resolution, one pixel per pixel on screen.
QImage diagramImage(frmCont &container);

} // namespace diagram
