#pragma once
// What tablet-sim says on its standard error when it ends, read back by the
// tests and benchmarks that ran it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The count of its "tablet-sim: N records sent" line; -1 when the log has
// none.
inline long RecordsSent(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string line;
    long sent = -1;
    while (std::getline(in, line))
        if (line.find(" records sent") != std::string::npos) sent = std::atol(line.c_str() + line.find(':') + 1);
    return sent;
}
