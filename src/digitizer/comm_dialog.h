#pragma once

// The "Communication Parameters" dialog: port, baud rate, parity, data and
// stop bits of the tablet's serial line. Confirming it makes the digitizer
// setup known and reopens the port at once when the coordinates show.
//
// Beside the designed 9600, 4800, 2400 and 1200 it offers 19200, 38400 and
// 57600 baud. A setting in use that no button names (a rate such as 300
// or 1800, mark or space parity, 5 or 6 data bits, all of which a setup
// file may hold) shows as an item of its own ("Other (300)", "MARK", "5"),
// chosen, and is kept unless the user picks another; so is a setting of a
// cluster the user did not touch.
void CommSettingsDialog();

// The line settings for the dialog's choices: the designed choice words,
// and for a setting beyond their buttons the companion file's "comm.baud",
// "comm.parity" and "comm.data-bits"; a choice outside its items leaves
// its setting as it was.
void ApplyCommChoices();
