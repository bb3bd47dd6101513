#pragma once

#include <string>
#include <vector>

/// The statements of an SQL script file, for running one by one through ODBC: a statement ends
/// with a semicolon at the end of a line, outside a dollar-quoted body; lines that are wholly
/// comments are left out.
std::vector<std::string> sqlStatements(const std::string &path);
