#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace diagram {

/// The names of the columns a relation joins on, read from its join text: the left-hand side of
/// every equality, without its qualifier (everything up to the first "."), in text order.
/// Conditions may be joined by the word "and" (any letter case) or stand on lines of their own.
std::vector<std::string> joinColumns(std::string_view joinText);

/// `text` with every whole word "and", in any letter case, replaced by one blank.
std::string blankOutAndWords(std::string_view text);

} // namespace diagram
