#pragma once

#include "diagrammodel.h"

#include <string>
#include <string_view>

namespace diagram {

/// A Graphviz graph of the diagram: one record node per table, headed by its code over its join
/// columns, and one edge per relation row from the chosen table, labelled with its join text.
/// A table related more than once is one node, its columns gathered from all its windows.
std::string toDot(const DiagramModel &model);

/// `text` inside a double-quoted DOT string used as a label: quotes and backslashes escaped,
/// each line break a left-justified break.
std::string dotLabelText(std::string_view text);
/// The same for one field of a record label, where braces, bars and angle brackets are fields
/// and ports unless escaped.
std::string dotRecordField(std::string_view text);

} // namespace diagram
