#pragma once

/// Starts the program: the main window's load is the whole start-up. Returns the exit status
/// of the event loop (the program usually ends at once from the main window's unload).
int runEnlazures(int argc, char **argv);
