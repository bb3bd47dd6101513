#pragma once

#include <cstdint>
#include <string>

// The diagram state every window of a diagram shares, one copy for the whole program.
namespace diagram {

/// Code (`cod_fil`) of the chosen table; empty while none is chosen.
extern std::string selectedTable;
/// `cod_bas` of the chosen table, from the table catalog.
extern std::string selectedBase;
/// Ordinal of the relation row being built; the unload routine's loop variable.
extern std::int16_t buildIndex;
/// Highest line and related-window index in use.
extern std::int16_t lastLineIndex;
/// The container's inner size in twips, taken when it is activated.
extern std::int32_t containerWidth;
extern std::int32_t containerHeight;

} // namespace diagram
