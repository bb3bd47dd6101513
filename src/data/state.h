#pragma once

// Object states and the fixed Spanish descriptions of the data objects' own errors, worded as the
// data access components the program was written against report them.

constexpr int adStateClosed = 0;
constexpr int adStateOpen = 1;

inline constexpr const char *objectClosedDescription =
    "No se permite realizar la operación si el objeto está cerrado.";
inline constexpr const char *objectOpenDescription =
    "No se permite realizar la operación si el objeto está abierto.";
inline constexpr const char *noCurrentRecordDescription =
    "BOF o EOF es True, o el actual registro se eliminó. La operación solicitada requiere un "
    "registro actual.";
inline constexpr const char *itemNotFoundDescription =
    "No se encontró el elemento en la colección que corresponde con el nombre o el ordinal "
    "pedido.";
inline constexpr const char *badArgumentsDescription =
    "Los argumentos son del tipo incorrecto, están fuera del intervalo aceptable o están en "
    "conflicto unos con otros.";
inline constexpr const char *connectionNotUsableDescription =
    "No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en "
    "este contexto.";
inline constexpr const char *invalidUseOfNullDescription = "Uso no válido de Null";
