#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The help file: plain text of numbered topics. A topic header is a line
// whose first six bytes, blanks around them removed, read as a decimal
// number N; the topic serves the help contexts N to N + 15 and its text is
// every following line up to a line beginning with byte 1 (Ctrl-A) or the end
// of the file. Any line that does not read as a number counts as number 0.

// Longest help text line kept, in bytes (a longer one is cut, never inside a
// character).
constexpr size_t HelpLineMax = 255;

// The topic number of a line. Only decimal digits count, with an optional
// '+' or '-' before them; a number that does not fit a 16-bit word, a
// negative number (no help context is negative) and anything else read as 0.
uint16_t HelpTopicNumber(std::string_view line);

// Whether topic n serves context ctx: n <= ctx < n + 16, the sum taken in
// 16 bits as the help contexts are.
bool TopicCovers(uint16_t n, uint16_t ctx);

// The context whose topic a help request shows: a dialog's context (above
// 0x3100) shows the topic of the command that opened it, 0x2000 lower.
uint16_t TopicContext(uint16_t ctx);

// The text of the first topic that serves ctx; empty when none does. Lines
// end with LF or CR LF. lowMemory is asked before each text line: when it
// answers true the topic is cut there and reading ends. A topic is cut at
// the line store's limit (maxCollectionSize lines) too.
std::vector<std::string> ReadHelpTopic(std::istream& in, uint16_t ctx, const std::function<bool()>& lowMemory);

// The same over any source of lines: nextLine gives the next line (line end
// removed, already cut to HelpLineMax) and false at the end of the file.
using THelpLineSource = std::function<bool(std::string&)>;
std::vector<std::string> ReadHelpTopic(const THelpLineSource& nextLine, uint16_t ctx,
                                       const std::function<bool()>& lowMemory);
