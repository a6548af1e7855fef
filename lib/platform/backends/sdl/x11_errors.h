// Late X errors about windows already destroyed, kept from ending the program (X11 only;
// elsewhere these do nothing).
#pragma once

#include <SDL.h>

namespace fenwin::backend::x11_errors {

// Before SDL's video starts (SDL keeps the handler it finds and puts it back at its end).
void install();
// After SDL's video started: takes the handler away again unless the video runs on X11.
void started();
// Just before the window is destroyed.
void destroying(SDL_Window* window);
// After SDL_Quit.
void uninstall();

} // namespace fenwin::backend::x11_errors
