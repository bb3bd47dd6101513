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
    for (catalog.MoveFirst(); !catalog.Eof(); catalog.MoveNext()) {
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

} // namespace doc
