/*
 * Owns an ODBC environment and connection handle pair and opens them together. Open builds both
 * handles into locals, connects, and only then moves them into the members, so a failure at any
 * step frees the new handles and leaves the object closed. State and handle both go by whether the
 * connection handle is set. Close disconnects before freeing the connection and then the
 * environment.
 */
#include "connection.h"

#include "odbcerror.h"
#include "runtimeerror.h"
#include "state.h"

Connection &Connection::operator=(Connection &&other) noexcept
{
    // A self-move would otherwise close the very connection it is about to take.
    if (this != &other) {
        // Closing first disconnects the connection this object held before, rather than only
        // freeing its handle when the member is overwritten.
        Close();
        m_connection = std::move(other.m_connection);
        m_environment = std::move(other.m_environment);
    }
    return *this;
}

Connection::~Connection()
{
    Close();
}

void Connection::Open(const std::string &connectionString, const std::string &user,
                      const std::string &password)
{
    if (State() == adStateOpen)
        throw RuntimeError(errnum::OperationNotAllowedWhenOpen, "Connection",
                           objectOpenDescription);

    SQLHANDLE raw = nullptr;
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &raw), SQL_NULL_HANDLE, SQL_HANDLE_ENV);
    EnvironmentHandle environment(raw);
    check(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                        reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
          environment.get(), SQL_HANDLE_ENV);
    check(SQLAllocHandle(SQL_HANDLE_DBC, environment.get(), &raw), environment.get(),
          SQL_HANDLE_ENV);
    ConnectionHandle connection(raw);

    std::string text = connectionString;
    // Example: "DSN=x" with user "u" and an empty password becomes "DSN=x;UID=u;". With both
    // empty, the string goes through unchanged.
    if (!user.empty() || !password.empty()) {
        if (!text.empty() && text.back() != ';')
            text += ';';
        if (!user.empty())
            text += "UID=" + user + ';';
        if (!password.empty())
            text += "PWD=" + password + ';';
    }
    SQLSMALLINT completedLength = 0;
    check(SQLDriverConnect(connection.get(), nullptr, reinterpret_cast<SQLCHAR *>(text.data()),
                           static_cast<SQLSMALLINT>(text.size()), nullptr, 0, &completedLength,
                           SQL_DRIVER_NOPROMPT),
          connection.get(), SQL_HANDLE_DBC);

    m_environment = std::move(environment);
    m_connection = std::move(connection);
}

void Connection::Close()
{
    if (m_connection) {
        SQLDisconnect(m_connection.get());
        m_connection.reset();
    }
    m_environment.reset();
}

int Connection::State() const
{
    return m_connection ? adStateOpen : adStateClosed;
}

SQLHDBC Connection::handle() const
{
    if (!m_connection)
        throw RuntimeError(errnum::ConnectionNotUsable, "Recordset",
                           connectionNotUsableDescription);
    return m_connection.get();
}
