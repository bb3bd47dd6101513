/*
 * Reads the table catalog and the relation rows into plain vectors. rowsOf drains a recordset into
 * RelationRow values, reading a missing field as an empty string. outgoingRelations and
 * incomingRelations query the relations of one table each time, while RelationIndex reads every
 * relation once and answers both questions from two maps of row positions.
 */
#include "dictionaryreader.h"

#include "msubclass_data.h"

namespace doc {

namespace {

std::vector<RelationRow> rowsOf(Recordset rows)
{
    std::vector<RelationRow> relations;
    relations.reserve(static_cast<std::size_t>(rows.RecordCount()));
    for (; !rows.Eof(); rows.MoveNext()) {
        relations.push_back({rows.Fields("cod_fil").value_or(""),
                             rows.Fields("cod_fild").value_or(""),
                             rows.Fields("join_fir").value_or("")});
    }
    return relations;
}

} // namespace

std::vector<CatalogEntry> readCatalog()
{
    MSubclass::openTableCatalog();
    Recordset &catalog = *MSubclass::tableCatalog;
    std::vector<CatalogEntry> entries;
    entries.reserve(static_cast<std::size_t>(catalog.RecordCount()));
    // The shared catalog is rewound before reading and again afterwards, leaving its cursor on the
    // first row for the next reader.
    for (catalog.MoveFirst(); !catalog.Eof(); catalog.MoveNext()) {
        // Rows without a code are skipped; base and description are passed on as read.
        if (auto code = catalog.Fields("cod_fil"))
            entries.push_back(
                {std::move(*code), catalog.Fields("cod_bas"), catalog.Fields("desl_fil")});
    }
    catalog.MoveFirst();
    return entries;
}

std::vector<RelationRow> outgoingRelations(const std::string &code)
{
    return rowsOf(MSubclass::readOutgoingRelations(code));
}

std::vector<RelationRow> incomingRelations(const std::string &code)
{
    return rowsOf(MSubclass::readIncomingRelations(code));
}

RelationIndex RelationIndex::readAll()
{
    RelationIndex index;
    index.m_rows = rowsOf(MSubclass::readAllRelations());
    // Each row's position is filed twice, under its from table and under its to table; a table
    // related to itself finds that row in both maps.
    for (std::size_t i = 0; i < index.m_rows.size(); ++i) {
        index.m_byTable[index.m_rows[i].from].push_back(i);
        index.m_byRelated[index.m_rows[i].to].push_back(i);
    }
    return index;
}

namespace {

std::vector<RelationRow> pick(const std::vector<RelationRow> &rows,
                              const std::unordered_map<std::string, std::vector<std::size_t>> &by,
                              const std::string &code)
{
    std::vector<RelationRow> picked;
    // An unknown code yields an empty vector; found rows come back in the order they were read.
    if (const auto found = by.find(code); found != by.end()) {
        picked.reserve(found->second.size());
        for (const std::size_t i : found->second)
            picked.push_back(rows[i]);
    }
    return picked;
}

} // namespace

std::vector<RelationRow> RelationIndex::outgoing(const std::string &code) const
{
    return pick(m_rows, m_byTable, code);
}

std::vector<RelationRow> RelationIndex::incoming(const std::string &code) const
{
    return pick(m_rows, m_byRelated, code);
}

} // namespace doc
