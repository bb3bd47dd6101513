#pragma once

#include <string>

namespace testsupport {

/// Adds one row to the catalog of the dictionary file in place. Replacing the file would not
/// do: a connection that is already open keeps reading the file it opened.
void addCatalogRow(const std::string &code);

} // namespace testsupport
