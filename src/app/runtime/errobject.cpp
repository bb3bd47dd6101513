/*
 * Holds the last error's number, source and description in a single function-local static
 * instance; Raise records the values before throwing so a trap reads the same ones, and set copies
 * them from an error that was caught.
 */
#include "errobject.h"

namespace rt {

void ErrObject::Clear()
{
    Number = 0;
    Source.clear();
    Description.clear();
}

void ErrObject::Raise(std::int32_t number, const std::string &source,
                      const std::string &description)
{
    Number = number;
    Source = source;
    Description = description;
    throw RuntimeError(number, source, description);
}

void ErrObject::set(const RuntimeError &error)
{
    Number = error.number();
    Source = error.source();
    Description = error.description();
}

ErrObject &Err()
{
    static ErrObject instance;
    return instance;
}

} // namespace rt
