#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace doc {

class Progress;

/// A run that could not go on; what() is the message for the person who ran it.
class DocError : public std::runtime_error
{
public:
    DocError(int exitStatus, const std::string &message)
        : std::runtime_error(message)
        , m_exitStatus(exitStatus)
    {
    }
    int exitStatus() const { return m_exitStatus; }

private:
    int m_exitStatus;
};

/// Exit statuses of the program.
constexpr int DataSourceFailed = 1;
constexpr int OutputFailed = 2;
constexpr int UsageError = 3;

struct DocOptions
{
    QString outputDir;
    /// The tables to document; empty for every table of the catalog.
    std::vector<std::string> tables;
};

struct DocSummary
{
    std::size_t pages = 0;
    std::size_t diagrams = 0;
    std::size_t withoutRelations = 0;
    /// Tables whose diagram the viewer would not build, or built with a message.
    std::vector<std::string> warnings;
};

/// Writes the documentation of the dictionary the built-in data source leads to: for each table
/// TABLE.html and, when it has relations the viewer shows, TABLE.svg, TABLE.png and TABLE.dot of
/// its diagram laid out as the viewer's builder lays it out; then index.html. Everything goes
/// into the output folder, which is created when missing. No window is opened: the diagrams are
/// drawn from their layout. Throws DocError.
DocSummary generateDocumentation(const DocOptions &options, Progress *progress);

} // namespace doc
