#pragma once
#include <string>
#include "host/file_holders.h"

// Opens path with the access given (O_RDONLY or O_RDWR) when it names a
// regular file; nothing is held otherwise. A directory, a device or a FIFO
// is refused without being opened, so that neither the open nor a read can
// wait on one. The descriptor stays non-blocking: a regular file never
// waits, but a kernel file such as /proc/kmsg would wait for ever once it
// has no more to give, beyond the reach of a key or a signal; there a read
// ends instead. When nothing is held, error (if given) gets the reason: an
// errno value, or NotARegularFile for a device or a FIFO.
constexpr int NotARegularFile = -1;
TUniqueFd OpenRegularFile(const std::string& path, int access, int* error = nullptr);
