#pragma once

#include "dictionaryreader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace doc {

/// What a table's page shows.
struct TablePage
{
    CatalogEntry entry;
    bool inCatalog = true;
    std::vector<RelationRow> outgoing;
    std::vector<RelationRow> incoming;
    /// TABLE.svg, TABLE.png and TABLE.dot were written.
    bool hasPictures = false;
    /// Why there is no picture, when there is none.
    std::string noPictureReason;
};

/// One line of the index.
struct IndexEntry
{
    CatalogEntry entry;
    std::size_t outgoing = 0;
    std::size_t incoming = 0;
    bool hasPictures = false;
};

/// `text` safe inside HTML text and attribute values.
std::string htmlEscaped(std::string_view text);
/// The relative link to a file of the table `code` with `suffix` (".html", ".svg", ...): the
/// file name of fileStem, its "%" signs escaped so that a browser finds the file by that name.
std::string linkTo(std::string_view code, std::string_view suffix);

/// The page of one table; `hasPage` tells which related tables have a page to link to.
std::string tablePage(const TablePage &page,
                      const std::function<bool(const std::string &)> &hasPage);
/// The catalog with a link to every table's page.
std::string indexPage(const std::vector<IndexEntry> &entries, std::string_view title);

} // namespace doc
