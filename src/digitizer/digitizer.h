#pragma once
#include <string>
#include "calibration/transform.h"
#include "digitizer/records.h"
#include "toolkit/owned_view.h"
#include "toolkit/view.h"

// The coordinate display at the right end of the top line, which is also
// the open tablet: creating it opens the serial port, destroying it closes
// the port. Each Poll reads one record, publishes the position and sends a
// button press to CurrentPrompt.
class TDigitizer : public TView {
public:
    // Check Opened() after construction: false when the port could not be
    // opened (CreateDigitizer then gives nothing).
    explicit TDigitizer(const TRect& bounds);
    ~TDigitizer() override;
    void Draw() override;
    virtual void UpdatePosition();
    [[nodiscard]] virtual bool Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints);
    virtual void Poll();
    bool Opened() const { return opened; }
    // The tablet's device has gone away (unplugged) and every whole record
    // it sent has been read: the display says so until the port is opened
    // again.
    bool Gone() const { return gone; }
    // The rest of the opening, once the object has its final type: drain
    // what the tablet sent, send the format's command bytes, show the
    // position.
    void Prepare();

protected:
    // Publishes the mapped position (mapped says whether the calibration
    // gave one), formatted with the two precision pairs.
    void Publish(bool mapped, int xWidth, int xDecimals, int yWidth, int yDecimals, bool yFirst);

private:
    // Reads one record into the raw position; false when none is whole, or
    // when its fields are not numbers (counted).
    [[nodiscard]] bool ReadRecord(bool& pressed);

    bool opened = false;
    bool gone = false;
    bool inputDevice = false;  // read through the input layer, not the serial port
};

// Maps with the axis transform and shows the map Y before the map X.
class TAxisDigitizer : public TDigitizer {
public:
    using TDigitizer::TDigitizer;
    void UpdatePosition() override;
    [[nodiscard]] bool Calibrate(TCalPoints& digPoints, TCalPoints& mapPoints) override;
};

// A digitizer of the kind the calibration settings name, or none when the
// kind is unknown or the port cannot be opened.
TOwnedView<TDigitizer> CreateDigitizer(const TRect& bounds);

// The formatted map position of the last record; empty when it has none.
extern std::string CoordText;
// The calibration gives the last record a map position: false on the
// vanishing line of a projective calibration (w = 0 or too near it), where
// the quotient is not a finite number, and where a number is too wide to be
// written in full. Nothing may then be recorded: there is no position to
// write, and the one before is not this record's.
extern bool MapPositionKnown;
// Records since the tablet was opened whose fields were not numbers: noise
// on the line, a wrong speed or layout. They are neither a position nor a
// press.
extern uint32_t UnreadableRecords;

// What the coordinate display shows in the coordinates' place when there is
// no map position, and when the tablet has gone away.
constexpr const char* NoMapPositionText = "-- no map position --";
constexpr const char* TabletGoneText = "Digitizer disconnected.";

// The tablet's troubles since it was opened, in words for a line of at
// most room characters: "3 unreadable records, 120 bytes lost, 2 overruns
// at the device" (the overruns where the device counts them), shorter
// forms when that does not fit; for an input device the readings lost and
// the times its events were dropped. Empty when there is nothing to tell.
std::string TabletTroubleText(size_t room);
// The last ASCII line and binary reading.
extern std::string AsciiLine;
extern TDigitizerReading BinaryReading;
// The prompt window of the running calibration or digitizing mode; button
// presses go there. None while no mode waits for the tablet.
extern TView* CurrentPrompt;

void ResetDigitizerState();

// The open tablet has gone away, serial or input device: what it sent
// before may still wait to be read.
bool TabletGone();
// The units waiting to be read: the serial port's bytes, or the input
// device's readings (what has come is read first).
size_t TabletUnread();
