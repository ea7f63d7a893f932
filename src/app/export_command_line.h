#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// "vornel export INPUT OUTPUT [options]": a data file into a GIS format
// without a terminal, with the setup found as the program finds it (or
// the one --setup names). What was written goes to out, a failure's
// reason to err. The exit status: 0 written, 1 bad input (nothing is
// left under the output's name), 2 bad usage.
bool IsExportCommand(const std::vector<std::string>& args);
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The text of "vornel export --help".
std::string ExportUsageText();
