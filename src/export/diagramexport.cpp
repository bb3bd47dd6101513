/*
 * Saves the diagram a container window shows as PNG, SVG or DOT. exportDiagram checks that a
 * diagram is shown, opens a QSaveFile and hands it to writeDiagram, which picks the writer by
 * format. The file is committed only when writing succeeded. formatForPath maps a file suffix to a
 * format.
 */
#include "diagramexport.h"

#include "diagrammodel.h"
#include "diagrampicture.h"
#include "diagramshapes.h"
#include "dotwriter.h"
#include "frmcont.h"

#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace diagram {

namespace {

bool writeSvg(frmCont &container, QIODevice &device)
{
    const QRect area = diagramArea(container);
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(area.size());
    // The view box starts at 0,0 with the area's size, so the drawing's coordinates map one to one
    // onto the SVG.
    svg.setViewBox(QRect(QPoint(0, 0), area.size()));
    // An empty caption gets a fixed title instead.
    svg.setTitle(container.Caption().empty() ? QStringLiteral("Enlazures")
                                             : QString::fromStdString(container.Caption()));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    drawDiagramShapes(painter, container);
    // painter.end() reports whether the generator finished writing, so its result is the outcome.
    return painter.end();
}

} // namespace

std::optional<ExportFormat> formatForPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return ExportFormat::Png;
    if (suffix == QLatin1String("svg"))
        return ExportFormat::Svg;
    // The suffix is lower-cased first, so "X.PNG" means PNG; both "dot" and "gv" mean DOT.
    if (suffix == QLatin1String("dot") || suffix == QLatin1String("gv"))
        return ExportFormat::Dot;
    return std::nullopt;
}

bool writeDiagram(frmCont &container, QIODevice &device, ExportFormat format)
{
    switch (format) {
    case ExportFormat::Png:
        return diagramImage(container).save(&device, "PNG");
    case ExportFormat::Svg:
        return writeSvg(container, device);
    case ExportFormat::Dot: {
        const std::string dot = toDot(readDiagram(container));
        return device.write(dot.data(), static_cast<qint64>(dot.size())) ==
               static_cast<qint64>(dot.size());
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

void exportDiagram(frmCont &container, const QString &path, ExportFormat format)
{
    const std::string shownPath = QFileInfo(path).absoluteFilePath().toStdString();
    // Checked before the file is opened, so no empty file is left behind when nothing is shown.
    if (!hasDiagram(container))
        throw ExportError("No hay ningún diagrama en pantalla que exportar.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ExportError("No se puede crear el archivo " + shownPath + ":\n" +
                          file.errorString().toStdString());
    if (!writeDiagram(container, file, format)) {
        // The reason is read before cancelWriting, which drops the temporary file so the target
        // stays as it was.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ExportError("No se pudo escribir el diagrama en " + shownPath + ":\n" +
                          reason.toStdString());
    }
    if (!file.commit())
        throw ExportError("No se pudo guardar el archivo " + shownPath + ":\n" +
                          file.errorString().toStdString());
}

} // namespace diagram
