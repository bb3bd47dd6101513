#pragma once

#include <string>

/// A data dictionary with a large generated table catalog, in an SQLite file of a temporary
/// folder that goes with the object. The relation table is there, empty.
class GeneratedCatalog
{
public:
    enum class Order { Sequential, Shuffled };

    GeneratedCatalog(int rows, Order order);
    ~GeneratedCatalog();
    GeneratedCatalog(const GeneratedCatalog &) = delete;
    GeneratedCatalog &operator=(const GeneratedCatalog &) = delete;

    int rows() const { return m_rows; }
    /// A connection string that reaches the file through the SQLite ODBC driver.
    std::string connectionString() const;
    /// Makes the built-in data source name lead to the file, for this process.
    void becomeTheBuiltInDataSource() const;

private:
    int m_rows;
    std::string m_folder;
    std::string m_file;
};
