#pragma once

// Saving a file so that a failure loses nothing: the whole file is written under a short
// temporary name in the target's folder and renamed over the target only once every write,
// flush and close succeeded. A link is followed and its target replaced (the link stays).
// A device, a pipe or a socket is never replaced or removed: the file is made in the
// temporary folder and then written into it, with SIGPIPE from a reader that left turned
// into a failure (the program's own signal handling stays as it was).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace fenwin::files {

enum class Saved : std::uint8_t { Ok, CannotWrite, OutOfMemory };

// `write` makes the whole file at the path it is given (an empty file of ours) and says
// how it went; a std::bad_alloc from it counts as OutOfMemory.
Saved save(const std::string& path, const std::function<Saved(const std::string&)>& write);

// Closes a file written through stdio: Ok only when its buffer reached the file.
Saved close_written(std::FILE* file, bool written);

} // namespace fenwin::files
