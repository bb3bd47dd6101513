#pragma once

#include "dictionarybackend.h"

#include <optional>
#include <string>
#include <vector>

/// A foreign key as roundcube's schema declares it: the referenced table and columns, in key
/// order, and the referencing table.
struct DeclaredKey
{
    std::string referenced;
    std::string referencing;
    std::vector<std::string> referencedColumns;

    friend auto operator<=>(const DeclaredKey &, const DeclaredKey &) = default;
};

/// The roundcube schema file for an engine; none when the package was not unpacked (no
/// network when the tests ran).
std::optional<std::string> roundcubeSchema(BackendKind kind);
/// Why the roundcube tests skip, when the schema files are not there.
std::string roundcubeMissing();

/// The tables a schema file creates, and the foreign keys it declares, read from its text.
std::vector<std::string> declaredTables(const std::string &path);
std::vector<DeclaredKey> declaredKeys(const std::string &path);
/// The table most keys refer to.
std::string mostReferenced(const std::vector<DeclaredKey> &keys);
