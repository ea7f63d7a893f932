#include "files/help_topics.h"

#include <charconv>
#include <istream>

#include "host/utf8.h"
#include "toolkit/collection.h"

namespace {

constexpr size_t HeaderColumns = 6;
constexpr char TopicEnd = '\x01';

bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = CutUtf8(line, HelpLineMax);
    return true;
}

}  // namespace

uint16_t HelpTopicNumber(std::string_view line) {
    const std::string field = TrimLeft(TrimRight(line.substr(0, HeaderColumns)));
    size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    // The digits are read unsigned, so that a second sign is no digit.
    const std::string_view digits = std::string_view(field).substr(i);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    if (value > 0xFFFF || negative) return 0;
    return static_cast<uint16_t>(value);
}

bool TopicCovers(uint16_t n, uint16_t ctx) { return n <= ctx && ctx < static_cast<uint16_t>(n + 16); }

uint16_t TopicContext(uint16_t ctx) { return ctx > 0x3100 ? uint16_t(ctx - 0x2000) : ctx; }

std::vector<std::string> ReadHelpTopic(std::istream& in, uint16_t ctx, const std::function<bool()>& lowMemory) {
    return ReadHelpTopic([&in](std::string& line) { return ReadLine(in, line); }, ctx, lowMemory);
}

std::vector<std::string> ReadHelpTopic(const THelpLineSource& nextLine, uint16_t ctx,
                                       const std::function<bool()>& lowMemory) {
    std::vector<std::string> lines;
    std::string line;
    while (nextLine(line)) {
        if (!TopicCovers(HelpTopicNumber(line), ctx)) continue;
        // The first topic that serves the context is the one shown; the rest
        // of the file is not read, also when low memory cut the topic short.
        // The window's line store holds no more than maxCollectionSize
        // lines, so a topic that runs on is not read past them.
        while (int(lines.size()) < maxCollectionSize && !lowMemory() && nextLine(line)) {
            if (!line.empty() && line.front() == TopicEnd) break;
            lines.push_back(line);
        }
        break;
    }
    return lines;
}
