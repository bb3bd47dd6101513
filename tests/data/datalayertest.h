#pragma once

#include "connection.h"
#include "dictionarybackend.h"
#include "odbcerror.h"
#include "recordset.h"
#include "runtimeerror.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The error a call raises; a failure of the test when it raises none.
template<typename Call>
RuntimeError runtimeErrorOf(Call &&call)
{
    try {
        call();
    } catch (const RuntimeError &error) {
        return error;
    }
    ADD_FAILURE() << "no run-time error was raised";
    return RuntimeError(0, {}, {});
}

/// The driver's failure a call raises; a failure of the test when it raises none.
template<typename Call>
OdbcError odbcErrorOf(Call &&call)
{
    try {
        call();
    } catch (const OdbcError &error) {
        return error;
    } catch (const RuntimeError &error) {
        ADD_FAILURE() << "a run-time error other than the driver's was raised: " << error.number()
                      << " " << error.description();
        return OdbcError({}, {}, 0);
    }
    ADD_FAILURE() << "no run-time error was raised";
    return OdbcError({}, {}, 0);
}

/// Runs each test body on every engine: a fresh dictionary per test, read through the real
/// driver as the system reads it.
class DataLayerTest : public testing::TestWithParam<BackendKind>
{
protected:
    void SetUp() override
    {
        if (const auto reason = TestDictionary::unavailableReason(GetParam())) {
            if (TestDictionary::required(GetParam()))
                FAIL() << *reason;
            GTEST_SKIP() << *reason;
        }
        m_dictionary = std::make_unique<TestDictionary>(GetParam());
    }

    TestDictionary &dictionary() { return *m_dictionary; }

    /// An open connection as the reading role.
    Connection &connection()
    {
        if (!m_connection) {
            m_connection = std::make_unique<Connection>();
            m_connection->Open(m_dictionary->readerConnectionString());
        }
        return *m_connection;
    }

    Recordset open(const std::string &query)
    {
        Recordset recordset;
        recordset.Open(query, connection());
        return recordset;
    }

    /// The values of one column from the current row to the end.
    static std::vector<std::optional<std::string>> remaining(Recordset &recordset,
                                                             const std::string &column)
    {
        std::vector<std::optional<std::string>> values;
        while (!recordset.Eof()) {
            values.push_back(recordset.Fields(column));
            recordset.MoveNext();
        }
        return values;
    }

private:
    std::unique_ptr<TestDictionary> m_dictionary;
    std::unique_ptr<Connection> m_connection;
};

inline std::string backendTestName(const testing::TestParamInfo<BackendKind> &info)
{
    return backendName(info.param);
}

#define INSTANTIATE_ON_EVERY_DRIVER(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Drivers, Suite,                                                                            \
        testing::Values(BackendKind::SQLite, BackendKind::PostgreSQL, BackendKind::MariaDB),       \
        backendTestName)
