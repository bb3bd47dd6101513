#pragma once

#include "runtimeerror.h"

#include <cstdint>
#include <string>

namespace rt {

/// The program's error object: the number, source and description of the last error.
class ErrObject
{
public:
    std::int32_t Number = 0;
    std::string Source;
    std::string Description;

    void Clear();
    /// Records the error and throws it as a RuntimeError.
    [[noreturn]] void Raise(std::int32_t number, const std::string &source = "Enlazures",
                            const std::string &description = {});
    /// Records an error caught by a trap.
    void set(const RuntimeError &error);
};

/// The one error object of the program.
ErrObject &Err();

} // namespace rt
