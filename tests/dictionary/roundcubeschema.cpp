/*
 * Finds each engine's roundcube schema file under the configured folder and reads tables and
 * foreign keys out of its raw text with regular expressions. Nothing is parsed as SQL, so only
 * text that fits the patterns counts. declaredKeys walks CREATE TABLE and REFERENCES matches in
 * file order and gives each key to the table created last before it.
 */
#include "roundcubeschema.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

std::string contents(const std::string &path)
{
    std::ifstream file(path);
    // An unreadable file throws, so the test fails instead of comparing against nothing.
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Names as the schemas write them: bare, in double quotes or in backticks.
const std::string Name = R"([`"]?(\w+)[`"]?)";

} // namespace

std::optional<std::string> roundcubeSchema(BackendKind kind)
{
    // Any kind other than SQLite or PostgreSQL uses the MySQL file.
    const char *file = kind == BackendKind::SQLite       ? "sqlite.initial.sql"
                       : kind == BackendKind::PostgreSQL ? "postgres.initial.sql"
                                                         : "mysql.initial.sql";
    const std::filesystem::path path = std::filesystem::path(ENLAZURES_ROUNDCUBE_SQL) / file;
    if (!std::filesystem::exists(path))
        return std::nullopt;
    // Returns the path, not the text. The callers read the file themselves.
    return path.string();
}

std::string roundcubeMissing()
{
    return "roundcube's schemas are not in " ENLAZURES_ROUNDCUBE_SQL
           ": the test dictionary_roundcube_fetch could not download Debian's roundcube-core "
           "(no network?)";
}

std::vector<std::string> declaredTables(const std::string &path)
{
    const std::string text = contents(path);
    // icase also matches "create table". Group 1 holds the name without its quotes or backticks.
    const std::regex create("CREATE TABLE\\s+" + Name, std::regex::icase);
    std::vector<std::string> tables;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), create);
         match != std::sregex_iterator(); ++match)
        tables.push_back((*match)[1]);
    return tables;
}

std::vector<DeclaredKey> declaredKeys(const std::string &path)
{
    const std::string text = contents(path);
    // A key belongs to the table whose creation came last before it.
    const std::regex item("CREATE TABLE\\s+" + Name + "|REFERENCES\\s+" + Name +
                          "\\s*\\(([^)]*)\\)");
    // Taking every word from the column text strips quotes and commas, so "`a`, `b`" becomes
    // {"a","b"}, in key order.
    const std::regex column(R"(\w+)");
    std::vector<DeclaredKey> keys;
    std::string table;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), item);
         match != std::sregex_iterator(); ++match) {
        if ((*match)[1].matched) {
            table = (*match)[1];
            continue;
        }
        // A REFERENCES that comes before any CREATE TABLE gets an empty referencing table.
        DeclaredKey key{(*match)[2], table, {}};
        const std::string columns = (*match)[3];
        for (auto name = std::sregex_iterator(columns.begin(), columns.end(), column);
             name != std::sregex_iterator(); ++name)
            key.referencedColumns.push_back(name->str());
        keys.push_back(std::move(key));
    }
    return keys;
}

std::string mostReferenced(const std::vector<DeclaredKey> &keys)
{
    std::map<std::string, int> counts;
    for (const DeclaredKey &key : keys)
        ++counts[key.referenced];
    // max_element keeps the first maximum, and the map is sorted by name, so a tie goes to the
    // alphabetically first table. An empty key list gives an empty string.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto &a, auto &b) { return a.second < b.second; });
    return most == counts.end() ? std::string() : most->first;
}
