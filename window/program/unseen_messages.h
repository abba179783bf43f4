// What the window program says on its error stream where no one would see it: started from
// Explorer or a shortcut on Windows, with no console, it is kept and shown in a message box as
// the program ends before its game (windows_console.cpp). Elsewhere a terminal or the desktop's
// journal has it already.
#pragma once

namespace window {

#ifdef _WIN32
// Shows what was kept, once; nothing where everything said reached a console or a file.
void show_unseen_messages() noexcept;
#else
inline void show_unseen_messages() noexcept {}
#endif

}  // namespace window
