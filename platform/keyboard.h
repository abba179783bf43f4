// The keyboard without echo. An extended key arrives as two codes: 0, then its scan code.
#pragma once

namespace platform {

// Non-zero while a code waits; takes none.
int kbhit();
// Waits for and takes the oldest code, 0 to 255.
int getch();

}  // namespace platform
