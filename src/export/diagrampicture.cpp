/*
 * Finds the workspace a loaded container's frame sits in, takes the union of the geometries of its
 * visible sub-windows, and renders those windows, bottom first, onto a painter or an image. Every
 * other function starts from diagramWorkspace, which gives nullptr when the container is not
 * loaded or its frame is not a sub-window; the others then draw nothing or return an empty result.
 * The area's top left corner is subtracted from each window's position, so the union starts at the
 * painter's origin.
 */
#include "diagrampicture.h"

#include "frmcont.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

namespace diagram {

namespace {

/// The windows shown in the workspace, bottom first.
QList<QMdiSubWindow *> shownWindows(QMdiArea &workspace)
{
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *window : workspace.subWindowList(QMdiArea::StackingOrder)) {
        // Visibility is judged against the viewport, not the screen, so a window scrolled out of
        // view still counts and a hidden one does not.
        if (window->isVisibleTo(workspace.viewport()))
            shown.push_back(window);
    }
    return shown;
}

} // namespace

QMdiArea *diagramWorkspace(frmCont &container)
{
    if (!container.isLoaded())
        return nullptr;
    auto *frame = qobject_cast<QMdiSubWindow *>(container.frameWidget());
    return frame ? frame->mdiArea() : nullptr;
}

QRect diagramArea(frmCont &container)
{
    QMdiArea *workspace = diagramWorkspace(container);
    if (!workspace)
        return {};
    QRect area;
    for (const QMdiSubWindow *window : shownWindows(*workspace))
        area |= window->geometry();
    return area;
}

void paintDiagram(QPainter &painter, frmCont &container)
{
    QMdiArea *workspace = diagramWorkspace(container);
    if (!workspace)
        return;
    const QRect area = diagramArea(container);
    painter.fillRect(QRect(QPoint(0, 0), area.size()), workspace->background());
    for (QMdiSubWindow *window : shownWindows(*workspace)) {
        painter.save();
        // Moves the window into area coordinates: with the area's corner at (-20, 10), a window at
        // (30, 40) is drawn at (50, 30).
        painter.translate(window->pos() - area.topLeft());
        window->render(&painter, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.restore();
    }
}

QImage diagramImage(frmCont &container)
{
    const QRect area = diagramArea(container);
    if (area.isEmpty())
        return {};
    // On a high-density screen a window has more device pixels than logical ones: keep them all.
    const qreal ratio = diagramWorkspace(container)->devicePixelRatioF();
    // Scaled by the ratio: a 400 by 300 area at ratio 1.5 gives a 600 by 450 image.
    QImage image(area.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintDiagram(painter, container);
    painter.end();
    return image;
}

} // namespace diagram
