#pragma once
// The program's texts are UTF-8, and so must be what it hands to other
// programs (the window titles the X server keeps for every client). Under the
// POSIX locale of a bare environment they would go out as Latin-1 bytes.

namespace zolvena {

// Call first thing in main, before anything reads the locale. When the
// environment's character type is not UTF-8, switches it to C.UTF-8 (in the
// environment too, for the libraries that read it there). Returns whether it
// had to.
bool UseUtf8CharacterType();

}  // namespace zolvena
