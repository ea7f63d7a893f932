#pragma once
#include <string>

// While false (around the DOS shell, where the terminal belongs to the
// shell), CriticalErrorRetry asks nothing and answers "cancel".
extern bool CriticalErrorsEnabled;

// Asks on the screen's bottom row, over the status line, whether to retry
// a device operation that failed: the text what, and "~Enter~ Retry  ~Esc~
// Cancel" at the right. Waits for Enter (true) or Esc (false); other keys
// and clicks are ignored. The row shows what it showed before afterwards.
bool CriticalErrorRetry(const std::string& what);
