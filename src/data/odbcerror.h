#pragma once

#include "runtimeerror.h"

#include <sql.h>

#include <cstdint>
#include <string>

/// A failure the driver or the driver manager reports: the run-time error the person reads, whose
/// description lists every diagnostic record, with the first record's SQLSTATE and native code
/// apart for code that has to tell failures from one another.
class OdbcError : public RuntimeError
{
public:
    OdbcError(std::string description, std::string sqlState, std::int32_t nativeCode);

    /// Empty when the driver left no diagnostic record.
    const std::string &sqlState() const { return m_sqlState; }
    std::int32_t nativeCode() const { return m_nativeCode; }

private:
    std::string m_sqlState;
    std::int32_t m_nativeCode;
};

/// The one path every ODBC call's result goes through: success and success with information pass,
/// anything else raises OdbcError (run-time error errnum::DataSource).
void check(SQLRETURN rc, SQLHANDLE handle, SQLSMALLINT handleType);
