#pragma once

#include <cstdint>

namespace rt {
class Form;
}

namespace MSubclass {

/// Floats `window` above its sibling windows without activating it, at its old place and size.
void keepOnTop(std::int16_t &onTop, rt::Form &window);

} // namespace MSubclass
