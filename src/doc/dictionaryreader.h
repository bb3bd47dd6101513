#pragma once

#include <optional>
#include <string>
#include <vector>

// The dictionary as plain values, read over the program's connection.
namespace doc {

struct CatalogEntry
{
    std::string code;
    std::optional<std::string> base;
    std::optional<std::string> description;
};

struct RelationRow
{
    std::string from;     ///< cod_fil
    std::string to;       ///< cod_fild
    std::string joinText; ///< join_fir
};

/// Every row of the table catalog with a code, in catalog order.
std::vector<CatalogEntry> readCatalog();
/// The relation rows of `code`, in the order the viewer builds them.
std::vector<RelationRow> outgoingRelations(const std::string &code);
/// The relation rows whose related table is `code`.
std::vector<RelationRow> incomingRelations(const std::string &code);

} // namespace doc
