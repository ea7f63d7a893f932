#pragma once
#include <cstdint>
#include <string>

// GDAL writes an export's files through the program's own file access, so
// that a write that fails (a full disk, a file-size limit) is known: not
// every GDAL driver says so, and a file cut short must never be put in
// place of the output.

// The name under which GDAL reaches path through that access.
std::string CheckedName(const std::string& path);
// A message of GDAL's with such names given back as the paths they stand for.
std::string PlainNames(std::string text);

// Writes (and flushes to the disk) that have failed since the program
// started, and why the last one did.
uint64_t CheckedWriteFailures();
std::string LastCheckedWriteError();
