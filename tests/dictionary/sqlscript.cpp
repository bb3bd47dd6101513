/*
 * Splits a SQL script into statements at lines that end in ';'. Blank lines and lines starting
 * with "--" are skipped. No split is made inside dollar-quoted bodies.
 */
#include "sqlscript.h"

#include <fstream>
#include <regex>
#include <stdexcept>

std::vector<std::string> sqlStatements(const std::string &path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Each tag toggles the state, so "$$" opening and closing on the same line leaves it
    // unchanged.
    static const std::regex dollarTag(R"(\$[A-Za-z_]*\$)");
    std::vector<std::string> statements;
    std::string statement;
    bool inDollarQuote = false;
    std::string line;
    while (std::getline(file, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "--") == 0)
            continue;
        for (auto tag = std::sregex_iterator(line.begin(), line.end(), dollarTag);
             tag != std::sregex_iterator(); ++tag)
            inDollarQuote = !inDollarQuote;
        statement += line + '\n';
        const auto last = line.find_last_not_of(" \t\r");
        if (!inDollarQuote && line[last] == ';') {
            // Removes the final ';' together with the newline after it.
            statement.erase(statement.find_last_of(';'));
            statements.push_back(statement);
            statement.clear();
        }
    }
    // Trailing text with no closing ';' is still returned as a last statement.
    if (statement.find_first_not_of(" \t\r\n") != std::string::npos)
        statements.push_back(statement);
    return statements;
}
