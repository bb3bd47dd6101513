/*
 * Draws the progress bar only when the stream is a terminal, redrawing it at most once every 100
 * ms.
 */
#include "progress.h"

#include <unistd.h>

namespace doc {

Progress::Progress(std::FILE *stream)
    : m_stream(stream)
    , m_shown(isatty(fileno(stream)) == 1)
{
}

Progress::~Progress()
{
    if (m_shown) {
        // Clears the bar, so that what follows starts on a clean line.
        std::fprintf(m_stream, "\r\033[K");
        std::fflush(m_stream);
    }
}

std::string Progress::bar(std::size_t done, std::size_t total, int width)
{
    // Integer share of width: 7 of 20 at width 30 gives 210 / 20 = 10 marks and 20 spaces; a total
    // of 0 shows a full bar.
    const std::size_t filled = total == 0 ? static_cast<std::size_t>(width)
                                          : done * static_cast<std::size_t>(width) / total;
    return "[" + std::string(filled, '#') +
           std::string(static_cast<std::size_t>(width) - filled, ' ') + "]";
}

void Progress::step(std::size_t done, std::size_t total, const std::string &current)
{
    if (!m_shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A call with done at or past total always draws, so the final state is never skipped.
    if (done < total && now - m_lastDrawn < std::chrono::milliseconds(100))
        return;
    m_lastDrawn = now;
    // "\r\033[K" returns to the start of the line and clears it; "%.40s" cuts the table name to 40
    // characters.
    std::fprintf(m_stream, "\r\033[K%s %zu/%zu %.40s", bar(done, total, 30).c_str(), done, total,
                 current.c_str());
    std::fflush(m_stream);
}

} // namespace doc
