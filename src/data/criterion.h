#pragma once

#include <string>
#include <string_view>

/// A search condition of the form  column = 'value' , the value's apostrophes written doubled.
struct Criterion
{
    std::string column;
    std::string value;
};

/// Reads a search condition; raises RuntimeError(errnum::BadArguments) for anything else.
Criterion parseCriterion(std::string_view text);
