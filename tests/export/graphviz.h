#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Running Graphviz's dot on a graph, and reading the texts of the SVG drawing it lays out.
namespace testsupport {

struct DotRun
{
    int exitCode = -1;
    QByteArray svg;
    QByteArray errors;
};

/// Lays out `dot` with `dot -Tsvg`; none when the dot program is not installed.
std::optional<DotRun> runDot(const QByteArray &dot);

/// The texts of every <text> element of an SVG document, in document order; none when the
/// document does not parse.
std::optional<QStringList> svgTexts(const QByteArray &svg);

} // namespace testsupport
