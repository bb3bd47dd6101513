// Any bytes as a search condition and as a table code. Reading a condition either succeeds or
// raises the bad-arguments error, nothing else; the condition built for any code reads back as
// exactly that code, so a code can never change what the search selects.
#include "criterion.h"
#include "msubclass_data.h"
#include "runtimeerror.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::optional<Criterion> tryParse(std::string_view text)
{
    try {
        return parseCriterion(text);
    } catch (const RuntimeError &error) {
        require(error.number() == errnum::BadArguments);
        return std::nullopt;
    }
}

// A column name written so that the reader takes it back as it is: bare when it is a plain
// name, between brackets otherwise.
std::string columnText(const std::string &column)
{
    const auto plain = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
    };
    const bool bare =
        !column.empty() &&
        (std::isalpha(static_cast<unsigned char>(column.front())) || column.front() == '_') &&
        std::all_of(column.begin(), column.end(), plain);
    return bare ? column : '[' + column + ']';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);

    // The input as a table code.
    const std::string quoted = MSubclass::quoted(input);
    require(quoted.size() >= input.size() + 2 && quoted.front() == '\'' && quoted.back() == '\'');
    const std::optional<Criterion> own = tryParse(MSubclass::catalogCriterion(input));
    require(own.has_value());
    require(own->column == "cod_fil");
    require(own->value == input);

    // The input as a condition: whatever it reads as, written out again, reads the same.
    if (const std::optional<Criterion> read = tryParse(input)) {
        require(!read->column.empty());
        const std::optional<Criterion> again =
            tryParse(columnText(read->column) + " = " + MSubclass::quoted(read->value));
        require(again.has_value());
        require(again->column == read->column);
        require(again->value == read->value);
    }
    return 0;
}
