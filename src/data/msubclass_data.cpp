#include "msubclass_data.h"

#include "runtimeerror.h"

#include <utility>

namespace MSubclass {

std::shared_ptr<Connection> dbConnection;
std::shared_ptr<Recordset> tableCatalog;
std::shared_ptr<Recordset> relationRows;
std::string sqlText;

namespace {

// Using one of the program-wide objects before connectDatabase has created it.
template<typename T>
T &required(const std::shared_ptr<T> &object)
{
    if (!object)
        throw RuntimeError(errnum::ObjectVariableNotSet, "Enlazures",
                           "Variable de objeto o bloque With no establecido");
    return *object;
}

void reopen(Recordset &recordset)
{
    if (recordset.State() == 1)
        recordset.Close();
    recordset.Open(sqlText, required(dbConnection));
}

} // namespace

void connectDatabase()
{
    // Each assignment releases the object held before, which closes it if it was open. The
    // connection held before closes last, once the new one is open: while it is open the
    // driver manager keeps the driver loaded, instead of unloading it and loading it again
    // for every diagram.
    relationRows = std::make_shared<Recordset>();
    tableCatalog = std::make_shared<Recordset>();
    const auto previous = std::exchange(dbConnection, std::make_shared<Connection>());
    dbConnection->Open(connectionString, {}, {});
}

void openTableCatalog()
{
    sqlText = "Select * from PUB.g_filec";
    reopen(required(tableCatalog));
}

void openRelationRows(const std::string &code)
{
    // The code is quoted, not pasted: an apostrophe in it must neither break the query nor
    // change what it selects. For ordinary codes the text is the same either way.
    sqlText = "Select * from PUB.g_filer where cod_fil = " + quoted(code);
    reopen(required(relationRows));
}

void openIncomingRelationRows(const std::string &code)
{
    sqlText = "Select cod_fild as cod_fil, cod_fil as cod_fild, join_fir from PUB.g_filer "
              "where cod_fild = " +
              quoted(code);
    reopen(required(relationRows));
}

namespace {

Recordset openOwnRows(const std::string &query)
{
    Recordset rows;
    rows.Open(query, required(dbConnection));
    return rows;
}

} // namespace

Recordset readIncomingRelations(const std::string &code)
{
    return openOwnRows("Select cod_fil, cod_fild, join_fir from PUB.g_filer where cod_fild = " +
                       quoted(code));
}

Recordset readOutgoingRelations(const std::string &code)
{
    return openOwnRows("Select cod_fil, cod_fild, join_fir from PUB.g_filer where cod_fil = " +
                       quoted(code));
}

Recordset readAllRelations()
{
    return openOwnRows("Select cod_fil, cod_fild, join_fir from PUB.g_filer");
}

std::string quoted(std::string_view value)
{
    std::string result;
    result.reserve(value.size() + 2);
    result += '\'';
    for (const char c : value) {
        result += c;
        if (c == '\'')
            result += '\'';
    }
    result += '\'';
    return result;
}

std::string catalogCriterion(const std::string &code)
{
    return "cod_fil = " + quoted(code);
}

} // namespace MSubclass
