#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace doc {

/// A table code as a safe file name without suffix: letters, digits, "_" and "-" as they are,
/// every other byte as "%" and two upper-case hex digits. The empty code is "%" alone, which no
/// other code gives.
std::string fileStem(std::string_view code);

/// The code a stem stands for; none for a text fileStem never gives.
std::optional<std::string> codeOfStem(std::string_view stem);

} // namespace doc
