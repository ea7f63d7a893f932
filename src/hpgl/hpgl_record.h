#pragma once
#include <cstddef>
#include "settings/settings.h"
#include "toolkit/record.h"

// The data record of the "Create HPGL Output" dialog, field by field in the
// order of its data controls: the paper size word, the four extents, the
// delete word, the tolerance, the rotation word, the scale and the output
// file name; each text a length byte and its room.
constexpr size_t hpglRecordSize = 152;

TDataRecord HpglRecord(const THpglParams& params);
THpglParams HpglParamsFrom(const TDataRecord& record);
