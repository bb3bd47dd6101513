#pragma once

#include <sql.h>

#include <string>

/// Collects every diagnostic record of a handle as "message (SQLSTATE xxxxx, código nativo n)",
/// one per line.
std::string diagnostics(SQLHANDLE handle, SQLSMALLINT handleType);

/// The one path every ODBC call's result goes through: success and success with information pass,
/// anything else raises RuntimeError(errnum::DataSource) carrying the driver's diagnostics.
void check(SQLRETURN rc, SQLHANDLE handle, SQLSMALLINT handleType);
