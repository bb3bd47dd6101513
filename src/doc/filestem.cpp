/*
 * Maps table codes to file-name stems and back, one to one. fileStem keeps letters, digits, "_"
 * and "-" and writes every other byte as "%" plus two upper-case hex digits. codeOfStem accepts
 * only text that fileStem could have produced.
 */
#include "filestem.h"

namespace doc {

namespace {

bool keptAsIs(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

int hexValue(char c)
{
    // Only upper-case hex digits count, so "%2e" is refused and each code has exactly one stem.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string fileStem(std::string_view code)
{
    // The empty code would otherwise give an empty stem; "%" alone can't come from another code,
    // because each of its escapes carries two digits.
    if (code.empty())
        return "%";
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string stem;
    stem.reserve(code.size());
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            stem += c;
        } else {
            // For example, in "a.b" the '.' is byte 0x2E, so the stem is "a%2Eb".
            stem += '%';
            stem += digits[byte >> 4];
            stem += digits[byte & 0xF];
        }
    }
    return stem;
}

std::optional<std::string> codeOfStem(std::string_view stem)
{
    // Checked before the loop, which would refuse a "%" with no digits after it.
    if (stem == "%")
        return std::string();
    if (stem.empty())
        return std::nullopt;
    std::string code;
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const auto c = static_cast<unsigned char>(stem[i]);
        if (keptAsIs(c)) {
            code += stem[i];
            continue;
        }
        if (c != '%' || i + 2 >= stem.size())
            return std::nullopt;
        const int high = hexValue(stem[i + 1]);
        const int low = hexValue(stem[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        // A byte that could stand as it is was never encoded.
        if (keptAsIs(byte))
            return std::nullopt;
        code += static_cast<char>(byte);
        i += 2;
    }
    return code;
}

} // namespace doc
