#pragma once

// Start-up and shut-down of the library, the one place that knows the order of the units
// of every layer. The shared library runs startup() once when it is loaded
// (lib/exports/library_load.cpp) and shutdown() when it is unloaded; programs and tests
// that link the static libraries call startup() themselves. Both may be called more
// than once: only the first call after load (or after a shutdown) does anything.

namespace fenplot::exports {

// The units in their fixed order: heap, utility unit (standard colours, last-error
// state), expression unit, graph window class, the remaining units, the built-in names of
// the expression language and the exit procedure. A graph window class that cannot be
// registered ends the program with exit code 255.
void startup();

// The exit procedure: closes the graphs still open (their windows run the library's
// code), disposes the current expression and the symbol table and unregisters the graph
// window class. At the program's end fenwin asks for the graphs first, through the exit
// step that startup() gives it, before it destroys the windows they live in.
void shutdown();

} // namespace fenplot::exports
