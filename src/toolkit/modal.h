#pragma once

class TView;

// The views running modally, innermost last. The status line and the help
// hook ask for the innermost one.
TView* ModalTop();
// The run just beneath v, or none when v is the outermost or not running.
TView* ModalBelow(const TView* v);
void PushModal(TView* v);
void PopModal(TView* v);
// A new application has no modal runs yet, whatever an earlier one left
// behind when a run was left by an exception (as a test's script that ran
// out leaves it).
void ClearModalRuns();

// A request to end the program from outside (a termination signal): every
// modal run, however deeply nested, ends at its next pass - the
// application's own run with cmQuit, every other with cmCancel - and so
// does every wait for a key or a mouse event, so that the program leaves
// through its usual exit steps. It holds until a new application is built.
void RequestEndOfRuns();
bool EndOfRunsRequested();
void ClearEndOfRuns();
