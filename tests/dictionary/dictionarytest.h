/*
 * Shared helpers for the dictionary tests that run once per engine. relationViews reads a query's
 * rows into RelationView values and sorts them, so two engines that return the same rows in a
 * different order compare equal. SKIP_WITHOUT_SERVER has to run first in a fixture's SetUp, before
 * any database is built. INSTANTIATE_ON_EVERY_ENGINE instantiates a suite for the three engines
 * and names each instance with backendName.
 */
#pragma once

#include "connection.h"
#include "dictionarybackend.h"
#include "recordset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

/// One row of g_filer as the viewer reads it.
struct RelationView
{
    std::string cod_fil;
    std::string cod_fild;
    std::string join_fir;

    // The defaulted equality compares all three fields, which agrees with the ordering below.
    friend bool operator==(const RelationView &, const RelationView &) = default;
    // Orders by cod_fil, then cod_fild, then join_fir. The std::sort in relationViews needs this
    // ordering.
    friend auto operator<=>(const RelationView &a, const RelationView &b)
    {
        return std::tie(a.cod_fil, a.cod_fild, a.join_fir) <=>
               std::tie(b.cod_fil, b.cod_fild, b.join_fir);
    }
    // Lets gtest print a row in failure messages, as the `<< row` calls in the roundcube tests do.
    friend std::ostream &operator<<(std::ostream &out, const RelationView &row)
    {
        return out << "{" << row.cod_fil << ", " << row.cod_fild << ", " << row.join_fir << "}";
    }
};

/// Every row a query gives, as the data layer reads it, sorted.
inline std::vector<RelationView> relationViews(Connection &connection, const std::string &query)
{
    Recordset rows;
    // The recordset must be opened on the connection before Eof and text are read.
    rows.Open(query, connection);
    std::vector<RelationView> result;
    // An empty result set gives an empty vector.
    for (; !rows.Eof(); rows.MoveNext())
        result.push_back({rows.text("cod_fil"), rows.text("cod_fild"), rows.text("join_fir")});
    std::sort(result.begin(), result.end());
    return result;
}

/// Skips, or fails under scripts/test, when the engine's test server is missing.
#define SKIP_WITHOUT_SERVER(kind)                                                                  \
    do {                                                                                           \
        if (const auto reason = TestDictionary::unavailableReason(kind)) {                         \
            if (TestDictionary::required(kind))                                                    \
                FAIL() << *reason;                                                                 \
            GTEST_SKIP() << *reason;                                                               \
        }                                                                                          \
    } while (false)

// Gives the suffix of each instance's test name, so a failure shows which engine ran.
inline std::string engineTestName(const testing::TestParamInfo<BackendKind> &info)
{
    return backendName(info.param);
}

#define INSTANTIATE_ON_EVERY_ENGINE(Suite)                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Engines, Suite,                                                                            \
        testing::Values(BackendKind::SQLite, BackendKind::PostgreSQL, BackendKind::MariaDB),       \
        engineTestName)
