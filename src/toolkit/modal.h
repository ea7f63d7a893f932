#pragma once

class TView;

// The views running modally, innermost last. The status line and the help
// hook ask for the innermost one.
TView* ModalTop();
void PushModal(TView* v);
void PopModal(TView* v);
