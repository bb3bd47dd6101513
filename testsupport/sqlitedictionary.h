#pragma once

#include <optional>
#include <string>
#include <vector>

// Small data dictionaries for window tests and benchmarks: an SQLite file that the built-in data
// source name resolves to while they run (see the ODBC files their CMake or set-up writes).
namespace testsupport {

struct CatalogRow
{
    std::optional<std::string> cod_fil;
    std::optional<std::string> cod_bas;
    std::optional<std::string> desl_fil;
};

struct RelationRow
{
    std::string cod_fil;
    std::optional<std::string> cod_fild;
    std::optional<std::string> join_fir;
};

struct Dictionary
{
    std::vector<CatalogRow> catalog;
    std::vector<RelationRow> relations;
};

/// The file the built-in data source reads in these tests.
std::string dictionaryPath();

/// Points the built-in data source name at `folder`/dictionary.sqlite, for this process and the
/// programs it starts: writes an odbc.ini there for the SQLite driver defined in `driversDir`,
/// with the PUB schema extension `extension`, and sets the variables unixODBC and
/// dictionaryPath() read. Returns the dictionary's path.
std::string useBuiltInDataSourceIn(const std::string &folder, const std::string &driversDir,
                                   const std::string &extension);

/// Replaces the dictionary file with these rows, in this order.
void writeDictionary(const Dictionary &dictionary);

/// A dictionary where `table` has `count` relations to tables REL001, REL002, ... each with a
/// one-condition join, and every table is in the catalog.
Dictionary dictionaryWithRelations(const std::string &table, int count);

} // namespace testsupport
