/*
 * Implements a fully fetched result set. Open executes the query on a statement of its own and
 * reads every column of every row as text into one string. For each cell it records an offset,
 * length and null flag in a flat row-major vector, and the statement handle is freed when Open
 * returns. Navigation, Find and Fields then work only on that copy through a current-row index; an
 * index equal to the row count means end of file. Lookups by column name ignore letter case.
 */
#include "recordset.h"

#include "connection.h"
#include "criterion.h"
#include "odbcerror.h"
#include "odbchandle.h"
#include "runtimeerror.h"
#include "state.h"

#include <array>
#include <cctype>
#include <cstring>
#include <limits>

namespace {

constexpr const char *recordsetSource = "Recordset";

std::vector<std::string> describeColumns(SQLHSTMT statement, SQLSMALLINT count)
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (SQLSMALLINT column = 1; column <= count; ++column) {
        // Starts with room for 127 characters plus the terminator. SQLDescribeCol reports the full
        // length, so a 200-character name triggers one retry with a 201-byte buffer.
        std::string name(128, '\0');
        SQLSMALLINT length = 0;
        for (;;) {
            SQLSMALLINT type = 0;
            SQLSMALLINT digits = 0;
            SQLSMALLINT nullable = 0;
            SQLULEN size = 0;
            check(SQLDescribeCol(statement, column, reinterpret_cast<SQLCHAR *>(name.data()),
                                 static_cast<SQLSMALLINT>(name.size()), &length, &type, &size,
                                 &digits, &nullable),
                  statement, SQL_HANDLE_STMT);
            // A reported length equal to or beyond the buffer size means the name was cut to leave
            // room for the terminator.
            if (static_cast<std::size_t>(length) < name.size())
                break;
            name.assign(static_cast<std::size_t>(length) + 1, '\0');
        }
        name.resize(static_cast<std::size_t>(length));
        names.push_back(std::move(name));
    }
    return names;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Letters are folded byte by byte with std::tolower, so only single-byte letters compare
        // equal across case.
        if (x != y && std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

} // namespace

void Recordset::Open(const std::string &source, Connection &connection)
{
    if (m_open)
        throw RuntimeError(errnum::OperationNotAllowedWhenOpen, recordsetSource,
                           objectOpenDescription);
    const SQLHDBC dbc = connection.handle();

    SQLHANDLE raw = nullptr;
    // Diagnostics of a failed statement allocation are attached to the connection, hence dbc with
    // SQL_HANDLE_DBC.
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &raw), dbc, SQL_HANDLE_DBC);
    StatementHandle statement(raw);
    const SQLHSTMT stmt = statement.get();

    std::string sql = source;
    check(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR *>(sql.data()),
                        static_cast<SQLINTEGER>(sql.size())),
          stmt, SQL_HANDLE_STMT);
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(stmt, &columnCount), stmt, SQL_HANDLE_STMT);
    if (columnCount <= 0)
        return; // a statement that returns no rows leaves the result set closed

    std::vector<std::string> columns = describeColumns(stmt, columnCount);
    std::string text;
    std::vector<Cell> cells;
    std::size_t rowCount = 0;
    // Values arrive in pieces of this size; long texts are joined from several pieces.
    std::array<char, 8192> buffer;

    for (;;) {
        const SQLRETURN fetched = SQLFetch(stmt);
        if (fetched == SQL_NO_DATA)
            break;
        check(fetched, stmt, SQL_HANDLE_STMT);
        for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columnCount); ++column) {
            Cell cell;
            cell.offset = text.size();
            for (;;) {
                SQLLEN indicator = 0;
                // Every value is fetched as character data, so numbers and dates arrive in their
                // text forms.
                const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer.data(),
                                                static_cast<SQLLEN>(buffer.size()), &indicator);
                // SQL_NO_DATA after a truncated piece means the value ended exactly at a piece
                // boundary, and all of it is already appended.
                if (rc == SQL_NO_DATA)
                    break;
                check(rc, stmt, SQL_HANDLE_STMT);
                if (indicator == SQL_NULL_DATA) {
                    cell.isNull = true;
                    break;
                }
                // A truncated piece filled the buffer: 8191 characters plus the terminator. The
                // loop then asks again for the rest, so a 20000-character value arrives as 8191,
                // 8191 and then 3618 characters.
                const bool truncated =
                    rc == SQL_SUCCESS_WITH_INFO &&
                    (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(buffer.size()));
                if (truncated) {
                    text.append(buffer.data(), buffer.size() - 1);
                    continue;
                }
                // Without a reported total, the final piece's length is taken from its terminator.
                const std::size_t length = indicator == SQL_NO_TOTAL
                                               ? std::strlen(buffer.data())
                                               : static_cast<std::size_t>(indicator);
                text.append(buffer.data(), length);
                break;
            }
            const std::size_t length = text.size() - cell.offset;
            // Lengths are stored in 32 bits, so a single value longer than that stops the open
            // with an overflow error.
            if (length > std::numeric_limits<std::uint32_t>::max())
                throw RuntimeError(errnum::Overflow, recordsetSource, "Desbordamiento");
            cell.length = static_cast<std::uint32_t>(length);
            cells.push_back(cell);
        }
        ++rowCount;
    }

    // The members change only after every row is fetched, so a failure partway through leaves the
    // result set closed.
    m_columns = std::move(columns);
    m_text = std::move(text);
    m_cells = std::move(cells);
    m_rowCount = rowCount;
    m_current = 0;
    m_open = true;
}

void Recordset::Close()
{
    // Closing a closed result set is harmless, like closing a closed connection.
    *this = Recordset();
}

int Recordset::State() const
{
    return m_open ? adStateOpen : adStateClosed;
}

bool Recordset::Eof() const
{
    requireOpen();
    return m_current >= m_rowCount;
}

void Recordset::MoveNext()
{
    // Eof also checks that the result set is open, so MoveNext on a closed result set raises the
    // closed-object error first.
    if (Eof())
        throw RuntimeError(errnum::NoCurrentRecord, recordsetSource, noCurrentRecordDescription);
    ++m_current;
}

void Recordset::MoveFirst()
{
    requireOpen();
    m_current = 0;
}

std::int32_t Recordset::RecordCount() const
{
    requireOpen();
    if (m_rowCount > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw RuntimeError(errnum::Overflow, recordsetSource, "Desbordamiento");
    return static_cast<std::int32_t>(m_rowCount);
}

void Recordset::Find(const std::string &criterion, std::int32_t skip, SearchDirection direction,
                     SearchStart start)
{
    requireOpen();
    // The criterion and column are checked before the direction and skip. A bad column name
    // therefore raises item-not-found even when the other arguments are also wrong.
    const Criterion condition = parseCriterion(criterion);
    const std::size_t column = columnIndex(condition.column);
    if (direction != SearchDirection::Forward || skip < 0)
        throw RuntimeError(errnum::BadArguments, recordsetSource, badArgumentsDescription);

    std::size_t row = m_current;
    if (start == SearchStart::First)
        row = 0;
    else if (start == SearchStart::Last)
        row = m_rowCount == 0 ? 0 : m_rowCount - 1;
    else if (start != SearchStart::Current)
        throw RuntimeError(errnum::BadArguments, recordsetSource, badArgumentsDescription);

    // Searching from the end of the rows finds nothing and stays there.
    for (row += static_cast<std::size_t>(skip); row < m_rowCount; ++row) {
        const Cell &candidate = cell(row, column);
        // The comparison is exact and case-sensitive. NULL cells never match, not even an empty
        // value.
        if (!candidate.isNull && std::string_view(m_text).substr(
                                     candidate.offset, candidate.length) == condition.value) {
            m_current = row;
            return;
        }
    }
    // With no match, the result set is left at end of file, where Eof is true and Fields raises.
    m_current = m_rowCount;
}

std::optional<std::string> Recordset::Fields(std::string_view column) const
{
    requireOpen();
    const std::size_t index = columnIndex(column);
    if (m_current >= m_rowCount)
        throw RuntimeError(errnum::NoCurrentRecord, recordsetSource, noCurrentRecordDescription);
    const Cell &value = cell(m_current, index);
    if (value.isNull)
        return std::nullopt;
    return m_text.substr(value.offset, value.length);
}

std::string Recordset::text(std::string_view column) const
{
    std::optional<std::string> value = Fields(column);
    if (!value)
        throw RuntimeError(errnum::InvalidUseOfNull, "Enlazures", invalidUseOfNullDescription);
    return std::move(*value);
}

void Recordset::requireOpen() const
{
    if (!m_open)
        throw RuntimeError(errnum::OperationNotAllowedWhenClosed, recordsetSource,
                           objectClosedDescription);
}

std::size_t Recordset::columnIndex(std::string_view column) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (sameName(m_columns[i], column))
            return i;
    }
    throw RuntimeError(errnum::ItemNotFound, recordsetSource, itemNotFoundDescription);
}
