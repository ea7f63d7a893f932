#pragma once
#include <string>
#include "host/file_holders.h"

// Opens path with the access given (O_RDONLY or O_RDWR) when it names a
// regular file; nothing is held otherwise. A directory, a device or a FIFO
// is refused without being opened, so that neither the open nor a read can
// wait on one. The descriptor stays non-blocking: a regular file never
// waits, but a kernel file such as /proc/kmsg would wait for ever once it
// has no more to give, beyond the reach of a key or a signal; there a read
// ends instead.
TUniqueFd OpenRegularFile(const std::string& path, int access);
