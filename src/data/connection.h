#pragma once

#include "odbchandle.h"

#include <string>

/// A connection to an ODBC data source. Destroying an open connection closes it.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    Connection(Connection &&) noexcept = default;
    Connection &operator=(Connection &&other) noexcept;
    ~Connection();

    /// Connects with a full ODBC connection string ("DSN=...;UID=...;PWD=...;" or a DSN-less one).
    /// A non-empty user or password is added to the string as UID and PWD.
    void Open(const std::string &connectionString, const std::string &user = {},
              const std::string &password = {});
    /// Closing a closed connection is harmless.
    void Close();
    /// 0 closed, 1 open.
    int State() const;

    /// The live connection handle, for statements on it; raises when the connection is closed.
    SQLHDBC handle() const;

private:
    EnvironmentHandle m_environment;
    ConnectionHandle m_connection;
};
