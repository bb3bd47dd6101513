#pragma once

class QPainter;

namespace diagram {

class frmCont;

/// Draws the diagram area as shapes and text, with its top left corner at the painter's origin:
/// each window's frame, caption and list items, and the container's lines with their current
/// thickness, at the places and in the stacking order of the workspace. For vector output,
/// where painting the widgets themselves would bring every gradient and bitmap of the style.
void drawDiagramShapes(QPainter &painter, frmCont &container);

} // namespace diagram
