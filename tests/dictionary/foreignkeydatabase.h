#pragma once

#include "dictionarybackend.h"

#include <string>
#include <vector>

/// A fresh database of an application's own tables on one engine, with the dictionary views of
/// dictionary/ installed over it as a person would install them: SQLite gets a file of its own,
/// PostgreSQL a database of its own on the test server, and MariaDB the test server's database
/// enlazures_app beside PUB (both dropped first, since the views cover the whole server).
class ForeignKeyDatabase
{
public:
    /// `schema` holds the application's tables. `ansiQuotes` reads "..." as a name on MariaDB,
    /// as the other engines do.
    ForeignKeyDatabase(BackendKind kind, const std::string &schema, bool ansiQuotes);
    ForeignKeyDatabase(const ForeignKeyDatabase &) = delete;
    ForeignKeyDatabase &operator=(const ForeignKeyDatabase &) = delete;
    ~ForeignKeyDatabase();

    /// Connection string of the reading role, which may only SELECT.
    const std::string &readerConnectionString() const { return m_reader; }
    /// The database's name as g_filec's cod_bas shows it for the application's tables.
    const std::string &base() const { return m_base; }
    /// Runs statements as the administrator, in the application's database.
    void execute(const std::vector<std::string> &statements) const;
    /// The lines of an odbc.ini section that reach the views under the program's data source
    /// name; the program gives the reading role's name and password itself.
    std::string dataSourceSection() const;

private:
    BackendKind m_kind;
    std::string m_folder;
    std::string m_server;
    std::string m_database;
    std::string m_admin;
    std::string m_reader;
    std::string m_base;
};

/// The script that installs the views on an engine.
std::string viewsScript(BackendKind kind);
