#pragma once

#include <string>

namespace diagram {

/// What the table catalog says of a table code.
struct CatalogFacts
{
    std::string base;        ///< cod_bas
    std::string description; ///< desl_fil
};

/// The catalog's row for `code` in the program's open table catalog; empty texts when it has
/// none. The catalog is left at its first row.
CatalogFacts catalogFactsOf(const std::string &code);

} // namespace diagram
