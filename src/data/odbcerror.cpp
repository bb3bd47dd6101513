#include "odbcerror.h"

#include "runtimeerror.h"

#include <sqlext.h>

#include <algorithm>
#include <array>

namespace {
// The source ADO reports for failures that come from the driver or the driver manager.
constexpr const char *providerSource = "Proveedor ODBC";
} // namespace

std::string diagnostics(SQLHANDLE handle, SQLSMALLINT handleType)
{
    std::string text;
    if (handle == SQL_NULL_HANDLE)
        return text;
    for (SQLSMALLINT record = 1;; ++record) {
        std::array<SQLCHAR, 6> state{};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Ask once for the length, then read the whole message: drivers' messages can be long.
        SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, record, state.data(), &native, nullptr, 0, &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        std::string message(static_cast<std::size_t>(length) + 1, '\0');
        rc = SQLGetDiagRec(handleType, handle, record, state.data(), &native,
                           reinterpret_cast<SQLCHAR *>(message.data()),
                           static_cast<SQLSMALLINT>(message.size()), &length);
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        message.resize(std::min<std::size_t>(static_cast<std::size_t>(length), message.size() - 1));
        if (!text.empty())
            text += '\n';
        text += message + " (SQLSTATE " + reinterpret_cast<const char *>(state.data()) +
                ", código nativo " + std::to_string(native) + ")";
    }
    return text;
}

void check(SQLRETURN rc, SQLHANDLE handle, SQLSMALLINT handleType)
{
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO)
        return;
    std::string description = diagnostics(handle, handleType);
    if (description.empty())
        description = "Error ODBC sin diagnóstico (código de retorno " + std::to_string(rc) + ")";
    throw RuntimeError(errnum::DataSource, providerSource, description);
}
