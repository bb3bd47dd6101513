/*
 * Builds the HTML text of the table pages and of the index as strings, sharing one head with an
 * inline style. Every text from the dictionary goes through htmlEscaped. Every link to a table's
 * file goes through linkTo, so the link names the file that fileStem gave it. tablePage shows the
 * catalog data, the diagram or the reason it is absent, and both relation lists; relationTable
 * links a related table only when hasPage says that table has a page in this run.
 */
#include "htmlpages.h"

#include "filestem.h"

namespace doc {

namespace {

constexpr const char *Style = "body{font-family:sans-serif;margin:2em}"
                              "table{border-collapse:collapse}"
                              "td,th{border:1px solid #bbb;padding:.2em .5em;vertical-align:top}"
                              "th{background:#eee;text-align:left}"
                              "pre{margin:0;white-space:pre-wrap}"
                              "img{max-width:100%;border:1px solid #ccc}";

// The title is escaped here, so callers pass raw codes.
std::string head(std::string_view title)
{
    return "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
           htmlEscaped(title) + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n";
}

std::string tableLink(const std::string &code,
                      const std::function<bool(const std::string &)> &hasPage)
{
    const std::string text = "<code>" + htmlEscaped(code) + "</code>";
    // A table without a page is shown as code only, so no link points at a file that was never
    // written.
    if (!hasPage(code))
        return text;
    return "<a href=\"" + linkTo(code, ".html") + "\">" + text + "</a>";
}

std::string relationTable(const std::vector<RelationRow> &rows, bool outgoing,
                          const std::function<bool(const std::string &)> &hasPage)
{
    if (rows.empty())
        return "<p>Ninguna.</p>\n";
    // Outgoing rows list the related table (row.to); incoming rows list the table they come from
    // (row.from).
    std::string html = std::string("<table>\n<tr><th>#</th><th>") +
                       (outgoing ? "Tabla relacionada" : "Tabla de origen") +
                       "</th><th>Join</th></tr>\n";
    int number = 0;
    for (const RelationRow &row : rows) {
        // Rows are numbered from 1 in the order given; the join text keeps its line breaks inside
        // pre.
        html += "<tr><td>" + std::to_string(++number) + "</td><td>" +
                tableLink(outgoing ? row.to : row.from, hasPage) + "</td><td><pre>" +
                htmlEscaped(row.joinText) + "</pre></td></tr>\n";
    }
    return html + "</table>\n";
}

} // namespace

// Both kinds of quote are escaped, so the result can go in text and in attribute values quoted
// either way.
std::string htmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string linkTo(std::string_view code, std::string_view suffix)
{
    std::string link;
    // Stems hold only letters, digits, "_", "-" and "%", and only "%" needs escaping in a URL. For
    // example, code "a.b" gives stem "a%2Eb" and link "a%252Eb.html", which the browser decodes
    // back to the file name.
    for (const char c : fileStem(code)) {
        if (c == '%')
            link += "%25";
        else
            link += c;
    }
    return link += suffix;
}

std::string tablePage(const TablePage &page,
                      const std::function<bool(const std::string &)> &hasPage)
{
    const CatalogEntry &entry = page.entry;
    std::string html = head("Tabla " + entry.code);
    html += "<p><a href=\"index.html\">Índice</a></p>\n";
    html += "<h1>Tabla <code>" + htmlEscaped(entry.code) + "</code></h1>\n";
    // A table named but missing from the catalog has no base or description to show.
    if (page.inCatalog) {
        html += "<p>Base: <code>" + htmlEscaped(entry.base.value_or("")) + "</code><br>\n" +
                "Descripción: " + htmlEscaped(entry.description.value_or("")) + "</p>\n";
    } else {
        html += "<p>La tabla no está en el catálogo.</p>\n";
    }
    html += "<h2>Diagrama</h2>\n";
    // The three diagram files exist only when hasPictures is set; otherwise the page shows the
    // reason.
    if (page.hasPictures) {
        html += "<p><img src=\"" + linkTo(entry.code, ".svg") + "\" alt=\"Diagrama de " +
                htmlEscaped(entry.code) + "\"></p>\n<p><a href=\"" + linkTo(entry.code, ".png") +
                "\">PNG</a> · <a href=\"" + linkTo(entry.code, ".svg") + "\">SVG</a> · <a href=\"" +
                linkTo(entry.code, ".dot") + "\">DOT</a></p>\n";
    } else {
        html += "<p>" + htmlEscaped(page.noPictureReason) + "</p>\n";
    }
    html += "<h2>Relaciones de la tabla (" + std::to_string(page.outgoing.size()) + ")</h2>\n";
    html += relationTable(page.outgoing, true, hasPage);
    html += "<h2>Relaciones hacia la tabla (" + std::to_string(page.incoming.size()) + ")</h2>\n";
    html += relationTable(page.incoming, false, hasPage);
    return html + "</body>\n</html>\n";
}

std::string indexPage(const std::vector<IndexEntry> &entries, std::string_view title)
{
    std::string html = head(title);
    html += "<h1>" + htmlEscaped(title) + "</h1>\n";
    html += "<table>\n<tr><th>Tabla</th><th>Base</th><th>Descripción</th><th>Relaciones</th>"
            "<th>Relacionada desde</th><th>Diagrama</th></tr>\n";
    // Every line links to a page, since generateDocumentation adds a line only after writing its
    // page; the diagram cell stays empty when there are no pictures.
    for (const IndexEntry &line : entries) {
        const CatalogEntry &entry = line.entry;
        html += "<tr><td><a href=\"" + linkTo(entry.code, ".html") + "\"><code>" +
                htmlEscaped(entry.code) + "</code></a></td><td><code>" +
                htmlEscaped(entry.base.value_or("")) + "</code></td><td>" +
                htmlEscaped(entry.description.value_or("")) + "</td><td>" +
                std::to_string(line.outgoing) + "</td><td>" + std::to_string(line.incoming) +
                "</td><td>";
        if (line.hasPictures)
            html += "<a href=\"" + linkTo(entry.code, ".svg") + "\">SVG</a>";
        html += "</td></tr>\n";
    }
    return html + "</table>\n</body>\n</html>\n";
}

} // namespace doc
