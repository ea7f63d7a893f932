// The help file's topic reader: a topic number is read from the first six
// bytes of a line exactly when they hold a plain decimal number that fits a
// help context; a topic's lines are lines of the file, in order, each cut
// to its limit without splitting a character, never the line that ends the
// topic, never more than the line store holds; and when low memory answers
// yes the reading stops there.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "files/help_topics.h"
#include "file_lines.h"
#include "host/utf8.h"
#include "toolkit/collection.h"

namespace {
void CheckNumber(std::string_view line) {
    uint16_t n = HelpTopicNumber(line);
    std::string field(line.substr(0, 6));
    size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(' ');
    std::string digits = a == std::string::npos ? "" : field.substr(a, b - a + 1);
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    bool plain = !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && value <= 0xFFFF;
    if (n != (plain ? value : 0)) std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    uint16_t ctx = uint16_t(data[0] | data[1] << 8);
    // Low memory answers yes after this many questions (0: never).
    int lowAfter = data[2];
    std::string file(reinterpret_cast<const char*>(data + 3), size - 3);
    std::vector<std::string> fileLines = FileLines(file);
    for (const std::string& l : fileLines) CheckNumber(l);

    int asked = 0;
    std::istringstream in(file);
    std::vector<std::string> topic = ReadHelpTopic(in, ctx, [&] { return lowAfter != 0 && ++asked >= lowAfter; });
    if (int(topic.size()) > maxCollectionSize) std::abort();
    if (lowAfter != 0 && int(topic.size()) >= lowAfter) std::abort();
    if (topic.empty()) return 0;
    // The topic is the run of lines after the first header that serves ctx.
    size_t header = 0;
    auto serves = [ctx](uint16_t n) { return n <= ctx && int(ctx) < (n + 16) % 65536; };
    while (header < fileLines.size() && !serves(HelpTopicNumber(fileLines[header]))) ++header;
    if (header + topic.size() >= fileLines.size()) std::abort();
    for (size_t i = 0; i < topic.size(); ++i) {
        const std::string& line = topic[i];
        const std::string& whole = fileLines[header + 1 + i];
        if (line.size() > HelpLineMax || line != CutUtf8(whole, HelpLineMax)) std::abort();
        if (whole.size() > HelpLineMax && line.size() + 3 < HelpLineMax) std::abort();
        if (!line.empty() && line[0] == '\x01') std::abort();
    }
    return 0;
}
