#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Connection;

/// A static, read-only result set: opening it runs the query and keeps every row, so the record
/// count is exact at once and rows can be revisited after the statement is gone.
class Recordset
{
public:
    enum class SearchDirection { Forward = 1 };
    /// Where a search starts: the current row, the first or the last row.
    enum class SearchStart { Current = 0, First = 1, Last = 2 };

    Recordset() = default;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;
    Recordset(Recordset &&) noexcept = default;
    Recordset &operator=(Recordset &&) noexcept = default;
    ~Recordset() = default;

    /// Runs the query on the connection and fetches all its rows; the first row becomes current.
    void Open(const std::string &source, Connection &connection);
    void Close();
    /// 0 closed, 1 open.
    int State() const;
    /// True when there is no current row: an empty result, or moved past the last row.
    bool Eof() const;
    void MoveNext();
    void MoveFirst();
    std::int32_t RecordCount() const;
    /// Makes current the first row, from the start row moved by skip rows, whose column equals
    /// the criterion's value ("column = 'value'"); with no such row the result set is at its end.
    void Find(const std::string &criterion, std::int32_t skip = 0,
              SearchDirection direction = SearchDirection::Forward,
              SearchStart start = SearchStart::Current);
    /// The current row's value of a column, found by name regardless of letter case;
    /// std::nullopt for NULL.
    std::optional<std::string> Fields(std::string_view column) const;
    /// The current row's value taken as text; a NULL raises "Uso no válido de Null".
    std::string text(std::string_view column) const;

    /// Column names in the order the query returns them.
    const std::vector<std::string> &columnNames() const { return m_columns; }

private:
    struct Cell
    {
        std::size_t offset = 0;
        std::uint32_t length = 0;
        bool isNull = false;
    };

    void requireOpen() const;
    std::size_t columnIndex(std::string_view column) const;
    const Cell &cell(std::size_t row, std::size_t column) const
    {
        return m_cells[row * m_columns.size() + column];
    }

    bool m_open = false;
    std::vector<std::string> m_columns;
    // All values of all rows, one after another; cells point into it row by row.
    std::string m_text;
    std::vector<Cell> m_cells;
    std::size_t m_rowCount = 0;
    std::size_t m_current = 0;
};
