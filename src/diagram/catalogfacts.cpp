/*
 * Looks up one table code in the shared catalog using Find from the first row, copies two columns
 * with NULL read as empty text, and rewinds the catalog before returning.
 */
#include "catalogfacts.h"

#include "msubclass_data.h"

namespace diagram {

CatalogFacts catalogFactsOf(const std::string &code)
{
    auto &catalog = *MSubclass::tableCatalog;
    if (catalog.RecordCount() == 0)
        return {};
    catalog.MoveFirst();
    catalog.Find(MSubclass::catalogCriterion(code));
    CatalogFacts facts;
    if (!catalog.Eof())
        facts = {catalog.Fields("cod_bas").value_or(""), catalog.Fields("desl_fil").value_or("")};
    catalog.MoveFirst();
    return facts;
}

} // namespace diagram
