#pragma once

#include <optional>
#include <string>
#include <unordered_map>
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

/// Every relation row of the dictionary, read in one query, by table and by related table: for
/// documenting the whole dictionary, where a query per table would read the relation table
/// twice for every table. The rows of each table keep the order the table's own query gives.
class RelationIndex
{
public:
    static RelationIndex readAll();
    std::vector<RelationRow> outgoing(const std::string &code) const;
    std::vector<RelationRow> incoming(const std::string &code) const;

private:
    std::vector<RelationRow> m_rows;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byTable;
    std::unordered_map<std::string, std::vector<std::size_t>> m_byRelated;
};

} // namespace doc
