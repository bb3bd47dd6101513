#pragma once

#include "connection.h"
#include "recordset.h"

#include <memory>
#include <string>
#include <string_view>

// The program-wide data dictionary access: one connection and the two result sets every window
// reads. connectDatabase replaces all three; the open routines (re)open one result set each.
namespace MSubclass {

extern std::shared_ptr<Connection> dbConnection;
extern std::shared_ptr<Recordset> tableCatalog;
extern std::shared_ptr<Recordset> relationRows;
/// The text of the query most recently opened by openTableCatalog or openRelationRows.
extern std::string sqlText;

/// The built-in data source; the credentials travel inside the string.
inline constexpr const char *connectionString = "DSN=Lxsrzuo-21827f;UID=rdrUSER;PWD=kavoMRT;";

/// Creates the connection and both result sets afresh (closing whatever was open) and connects.
void connectDatabase();
/// (Re)opens tableCatalog over the whole table catalog.
void openTableCatalog();
/// (Re)opens relationRows over the relations of one table code.
void openRelationRows(const std::string &code);
/// (Re)opens relationRows over the relations that point at one table code: the rows whose
/// `cod_fild` is the code, with the same three columns as openRelationRows gives, the table
/// that points here in `cod_fild` and the code itself in `cod_fil`.
void openIncomingRelationRows(const std::string &code);

/// Opens a result set of its own over the relations whose related table (`cod_fild`) is `code`:
/// the columns cod_fil, cod_fild and join_fir. The shared result sets and sqlText stay as they
/// are, so that a diagram on screen keeps the rows it was built from.
Recordset readIncomingRelations(const std::string &code);
/// The same three columns for the relations of `code` itself (`cod_fil`), in the order
/// openRelationRows gives them, in a result set of its own.
Recordset readOutgoingRelations(const std::string &code);
/// The same three columns for every relation row of the dictionary, in a result set of its own.
Recordset readAllRelations();

/// A text as an SQL string literal: between apostrophes, with its own apostrophes doubled.
std::string quoted(std::string_view value);
/// The catalog search condition for a table code.
std::string catalogCriterion(const std::string &code);

} // namespace MSubclass
