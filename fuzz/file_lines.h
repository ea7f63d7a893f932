#pragma once
#include <string>
#include <vector>

// The file's lines as a reader of text lines must give them, worked out
// apart from the readers under test: one line per LF (and one for text
// after the last), each without its LF or CR LF.
inline std::vector<std::string> FileLines(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find('\n', at);
        std::string line = file.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}
