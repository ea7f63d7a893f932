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
    // The rest of the opening, once the object has its final type: drain
    // what the tablet sent, send the format's command bytes, show the
    // position.
    void Prepare();

private:
    bool opened = false;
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

// The formatted map position of the last record.
extern std::string CoordText;
// The last ASCII line and binary reading.
extern std::string AsciiLine;
extern TDigitizerReading BinaryReading;
// The prompt window of the running calibration or digitizing mode; button
// presses go there. None while no mode waits for the tablet.
extern TView* CurrentPrompt;

void ResetDigitizerState();
