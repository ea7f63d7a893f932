#pragma once
#include <string>
#include <vector>
#include "toolkit/statusline.h"

// The program's status line: thirteen definitions searched in order, and the
// one-line hint for the current help context.
class TDigitizerStatusLine : public TStatusLine {
public:
    explicit TDigitizerStatusLine(const TRect& bounds);
    std::string Hint(uint16_t helpCtx) override;
};

std::vector<TStatusDef> StatusDefinitions();
// The help contexts of a digitizing run's prompts and dialogs, whose hint
// is the run's output file.
bool IsRunContext(uint16_t helpCtx);
// The hint text of a help context; empty when it has none.
std::string HintText(uint16_t helpCtx);
