#pragma once
#include <string_view>

class TFileDevice;

// Writes all of bytes to fd, going on after a signal or a partial write;
// false when the system refuses a write (errno tells why) or takes nothing.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);
// The same through a file device's writes.
[[nodiscard]] bool WriteAll(TFileDevice& device, int fd, std::string_view bytes);
