/* SQLite extension loaded by the ODBC driver (LoadExt): the data dictionary is read as
 * PUB.g_filec and PUB.g_filer, but SQLite has no schemas, so the connection's main schema is
 * renamed PUB. The name must outlive the connection, hence a string literal. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#ifdef __GNUC__
__attribute__((visibility("default")))
#endif
int sqlite3_extension_init(sqlite3 *db, char **errorMessage, const sqlite3_api_routines *api)
{
    (void)errorMessage;
    SQLITE_EXTENSION_INIT2(api);
    return sqlite3_db_config(db, SQLITE_DBCONFIG_MAINDBNAME, "PUB");
}
