#pragma once

// The "Communication Parameters" dialog: port, baud rate, parity, data and
// stop bits of the tablet's serial line. Confirming it makes the digitizer
// setup known and reopens the port at once when the coordinates show.
void CommSettingsDialog();

// The line settings for the dialog's choices; a choice outside its items
// leaves its setting as it was.
void ApplyCommChoices();
