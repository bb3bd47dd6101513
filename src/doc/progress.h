#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace doc {

/// A one-line progress bar on a terminal: redrawn in place on the stream, at most ten times a
/// second, and only when the stream is a terminal.
class Progress
{
public:
    explicit Progress(std::FILE *stream);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    /// `done` of `total` tables are written; `current` is the one under way.
    void step(std::size_t done, std::size_t total, const std::string &current);

    /// The bar for `done` of `total`, `width` characters between the brackets.
    static std::string bar(std::size_t done, std::size_t total, int width);

private:
    std::FILE *m_stream;
    bool m_shown;
    std::chrono::steady_clock::time_point m_lastDrawn{};
};

} // namespace doc
