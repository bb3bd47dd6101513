/*
 * Parses a single equality condition of the form name = 'text' with a small cursor-based reader.
 * parseCriterion skips blanks, reads a name (plain or bracketed), expects '=', reads one
 * apostrophe-quoted literal, and rejects any trailing text. Every malformed input throws the same
 * bad-arguments run-time error through reject.
 */
#include "criterion.h"

#include "runtimeerror.h"
#include "state.h"

#include <cctype>

namespace {

[[noreturn]] void reject()
{
    throw RuntimeError(errnum::BadArguments, "Recordset", badArgumentsDescription);
}

bool isNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c)
{
    // '$' and '#' may continue a name but not start one, since isNameStart admits only letters and
    // the underscore.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

class Reader
{
public:
    explicit Reader(std::string_view text)
        : m_text(text)
    {
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }

    void expect(char c)
    {
        if (peek() != c)
            reject();
        ++m_pos;
    }

    std::string name()
    {
        if (peek() == '[') {
            // A bracketed name may hold blanks and other characters, as in [cod fil].
            ++m_pos;
            const auto close = m_text.find(']', m_pos);
            // An unclosed bracket or an empty [] is rejected.
            if (close == std::string_view::npos || close == m_pos)
                reject();
            std::string result(m_text.substr(m_pos, close - m_pos));
            m_pos = close + 1;
            return result;
        }
        if (!isNameStart(peek()))
            reject();
        const auto start = m_pos;
        while (!atEnd() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return std::string(m_text.substr(start, m_pos - start));
    }

    std::string quotedText()
    {
        expect('\'');
        std::string result;
        for (;;) {
            if (atEnd())
                reject();
            const char c = m_text[m_pos++];
            if (c != '\'') {
                result += c;
                continue;
            }
            // Two apostrophes in a row stand for one, so 'it''s' reads as it's. The second
            // apostrophe of the pair is consumed by the increment below.
            if (peek() != '\'')
                return result;
            result += '\'';
            ++m_pos;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

Criterion parseCriterion(std::string_view text)
{
    Reader reader(text);
    Criterion criterion;
    reader.skipBlanks();
    criterion.column = reader.name();
    reader.skipBlanks();
    reader.expect('=');
    reader.skipBlanks();
    criterion.value = reader.quotedText();
    reader.skipBlanks();
    // Any trailing text, such as a second condition after AND, makes the whole criterion invalid.
    if (!reader.atEnd())
        reject();
    return criterion;
}
