/*
 * Reads join texts such as "t.a = u.b and t.c = u.d". blankOutAndWords first turns each whole-word
 * "and" into a blank; joinColumns then walks the result from one "=" to the next, keeping each
 * left-hand side without its qualifier. The helpers slice string_views, so nothing is copied until
 * a column name is stored.
 */
#include "joinparser.h"

#include <cctype>

namespace diagram {
namespace {

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Matches "and" in any case, but only as a whole word: in "t.band = u.x" the "and" follows "b", a
// word character, so it stays.
bool isAndAt(std::string_view text, std::size_t at)
{
    if (at + 3 > text.size())
        return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != "and"[i])
            return false;
    }
    const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
    const bool endsWord = at + 3 == text.size() || !isWordChar(text[at + 3]);
    return startsWord && endsWord;
}

} // namespace

std::string blankOutAndWords(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    // A match becomes one blank rather than nothing, so the words around it stay apart: "x = 1 AND
    // y = 2" becomes "x = 1   y = 2".
    for (std::size_t i = 0; i < text.size();) {
        if (isAndAt(text, i)) {
            result += ' ';
            i += 3;
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::vector<std::string> joinColumns(std::string_view joinText)
{
    const std::string conditions = blankOutAndWords(joinText);
    std::string_view rest = conditions;
    std::vector<std::string> columns;
    while (!rest.empty()) {
        const std::size_t equals = rest.find('=');
        // Text after the last equality, or text with none, adds no column.
        if (equals == std::string_view::npos)
            break;
        // Traced on "t.a = u.b   t.c = u.d": the first slice "t.a " gives "a"; skipping the blank
        // and "u.b" leaves "   t.c = u.d", whose slice "   t.c " gives "c".
        std::string_view column = rest.substr(0, equals);
        if (const std::size_t dot = column.find('.'); dot != std::string_view::npos)
            column.remove_prefix(dot + 1);
        columns.emplace_back(trimmed(column));

        // Skip the right-hand operand so that the next condition starts at its own left side,
        // whether it follows on the same line or on the next one.
        std::size_t next = equals + 1;
        while (next < rest.size() && isBlank(rest[next]))
            ++next;
        while (next < rest.size() && !isBlank(rest[next]))
            ++next;
        rest.remove_prefix(next);
    }
    return columns;
}

} // namespace diagram
