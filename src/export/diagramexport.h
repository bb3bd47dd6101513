#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

class QIODevice;

namespace diagram {

class frmCont;

enum class ExportFormat { Png, Svg, Dot };

/// The format a file name asks for by its suffix (any letter case); none for another suffix.
std::optional<ExportFormat> formatForPath(const QString &path);

/// A diagram that could not be saved; what() is a message for the person who asked.
class ExportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Saves the diagram the container shows at `path`. The file appears whole or not at all: it is
/// written beside its final place and renamed once complete. Throws ExportError.
void exportDiagram(frmCont &container, const QString &path, ExportFormat format);

/// Writes the diagram in `format` to an open device; false when the device refused it.
bool writeDiagram(frmCont &container, QIODevice &device, ExportFormat format);

} // namespace diagram
