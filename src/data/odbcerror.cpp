/*
 * Turns a failed ODBC return code into an OdbcError. check lets both success codes through;
 * otherwise it reads the handle's diagnostic records in order from record 1 until SQLGetDiagRec
 * stops succeeding. It joins them into one description and keeps the first record's SQLSTATE and
 * native code apart. A null handle, as when the environment allocation fails, yields no records
 * and a generic message carrying the return code.
 */
#include "odbcerror.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {
// The source ADO reports for failures that come from the driver or the driver manager.
constexpr const char *providerSource = "Proveedor ODBC";

struct DiagnosticRecord
{
    std::string sqlState;
    SQLINTEGER nativeCode = 0;
    std::string message;
};

std::optional<DiagnosticRecord> diagnosticRecord(SQLHANDLE handle, SQLSMALLINT handleType,
                                                 SQLSMALLINT number)
{
    // Five SQLSTATE characters plus the terminator the driver writes.
    std::array<SQLCHAR, 6> state{};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Ask once for the length, then read the whole message: drivers' messages can be long.
    SQLRETURN rc =
        SQLGetDiagRec(handleType, handle, number, state.data(), &native, nullptr, 0, &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return std::nullopt;
    // One extra byte for the terminator that SQLGetDiagRec writes: a reported length of 40 gives a
    // 41-byte buffer.
    std::string message(static_cast<std::size_t>(length) + 1, '\0');
    rc = SQLGetDiagRec(handleType, handle, number, state.data(), &native,
                       reinterpret_cast<SQLCHAR *>(message.data()),
                       static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return std::nullopt;
    // The reported length is the full message length even when the text was cut. Clamping keeps
    // the resize within what the buffer actually holds.
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
    return DiagnosticRecord{reinterpret_cast<const char *>(state.data()), native,
                            std::move(message)};
}

std::vector<DiagnosticRecord> diagnosticRecords(SQLHANDLE handle, SQLSMALLINT handleType)
{
    std::vector<DiagnosticRecord> records;
    if (handle == SQL_NULL_HANDLE)
        return records;
    // Record numbers start at 1. The loop ends at the first number the driver doesn't answer with
    // success, normally SQL_NO_DATA just past the last record.
    for (SQLSMALLINT number = 1;; ++number) {
        auto record = diagnosticRecord(handle, handleType, number);
        if (!record)
            break;
        records.push_back(std::move(*record));
    }
    return records;
}

/// Every record as "message (SQLSTATE xxxxx, código nativo n)", one per line.
std::string describe(const std::vector<DiagnosticRecord> &records)
{
    std::string text;
    for (const DiagnosticRecord &record : records) {
        if (!text.empty())
            text += '\n';
        text += record.message + " (SQLSTATE " + record.sqlState + ", código nativo " +
                std::to_string(record.nativeCode) + ")";
    }
    return text;
}

} // namespace

OdbcError::OdbcError(std::string description, std::string sqlState, std::int32_t nativeCode)
    : RuntimeError(errnum::DataSource, providerSource, std::move(description))
    , m_sqlState(std::move(sqlState))
    , m_nativeCode(nativeCode)
{
}

void check(SQLRETURN rc, SQLHANDLE handle, SQLSMALLINT handleType)
{
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        return;
    const std::vector<DiagnosticRecord> records = diagnosticRecords(handle, handleType);
    if (records.empty())
        throw OdbcError("Error ODBC sin diagnóstico (código de retorno " + std::to_string(rc) + ")",
                        {}, 0);
    throw OdbcError(describe(records), records.front().sqlState, records.front().nativeCode);
}
