#pragma once
#include <cstdint>
#include "ui/entry_dialog.h"

// Help contexts of the "Create HPGL Output" dialog's controls.
constexpr uint16_t hcHpglPaperSize = 0x3310;
constexpr uint16_t hcHpglExtents = 0x3320;
constexpr uint16_t hcHpglDeleteClose = 0x3330;
constexpr uint16_t hcHpglRotate = 0x3340;
constexpr uint16_t hcHpglScale = 0x3350;
constexpr uint16_t hcHpglOutputFile = 0x3360;

// History lists of the HPGL command.
constexpr uint8_t hpglDataFileHistory = 17;
constexpr uint8_t hpglToleranceHistory = 18;
constexpr uint8_t hpglScaleHistory = 19;
constexpr uint8_t hpglOutputFileHistory = 20;

// The "Create HPGL Output" dialog with its controls, not yet run; none when
// memory is low (the warning has then been shown). Its data record is that
// of hpgl/hpgl_record.h.
TOwnedView<TEntryDialog> NewHpglDialog();
