// Any text as the join text of a relation: the parser must neither crash nor read outside the
// text, and what it returns must keep the promises the diagram relies on.
#include "joinparser.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    // Each "and" word becomes a single blank: the text only shrinks, by two characters a word,
    // and blanking again changes nothing, since no new whole word can appear.
    const std::string blanked = diagram::blankOutAndWords(text);
    require(blanked.size() <= text.size());
    require((text.size() - blanked.size()) % 2 == 0);
    require(diagram::blankOutAndWords(blanked) == blanked);

    // One column at most per equals sign, each trimmed and free of the sign itself.
    const auto columns = diagram::joinColumns(text);
    require(columns.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '=')));
    for (const std::string &column : columns) {
        require(column.find('=') == std::string::npos);
        if (!column.empty())
            require(!isBlank(column.front()) && !isBlank(column.back()));
    }
    return 0;
}
