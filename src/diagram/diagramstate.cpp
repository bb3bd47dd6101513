/*
 * Defines the shared diagram state, starting with no table chosen and zero sizes.
 */
#include "diagramstate.h"

namespace diagram {

std::string selectedTable;
std::string selectedBase;
std::int16_t buildIndex = 0;
std::int16_t lastLineIndex = 0;
std::int32_t containerWidth = 0;
std::int32_t containerHeight = 0;

} // namespace diagram
