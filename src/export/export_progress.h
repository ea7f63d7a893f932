#pragma once
#include <cstddef>
#include "export/export_job.h"

// Runs a started export to its end. A large input shows a box with its
// progress and Cancel while the writing goes on a piece at a time between
// events, so keys and the tablet are served meanwhile; a small one is
// written at once. Cancel (or Esc, or the program asked to end) cancels
// the export, which then leaves nothing.
constexpr uint64_t progressBoxBytes = uint64_t(256) * 1024;  // inputs at least this large show the box
constexpr size_t featuresPerPiece = 200;

void RunExportJob(TExportJob& job);
