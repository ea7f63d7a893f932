#pragma once
#include <cstdint>

class TDesktop;
class TView;

// What the subsystems may ask of the application, and nothing more, so each
// can be tested without the whole program.
class TAppServices {
public:
    virtual ~TAppServices() = default;
    // Switches the coordinate display (and with it the tablet) on; false
    // when the tablet cannot be opened.
    virtual bool ShowCoords() = 0;
    virtual void HideCoords() = 0;
    // The coordinate display while it is on (it is the open tablet), else
    // none.
    virtual TView* CoordDisplay() { return nullptr; }
    // The coordinate display is on. Services without one never show it.
    virtual bool CoordsShown() { return false; }
    // The "Not enough memory available." warning.
    virtual void OutOfMemory() = 0;
    // A broadcast to the application, handled at once (cmOutputError,
    // cmNotConfigured).
    virtual void Broadcast(uint16_t command) = 0;
    virtual TDesktop* Desktop() = 0;
};

TAppServices* AppServices();
void SetAppServices(TAppServices* services);

// Opens the tablet again when the coordinate display is on, so that changed
// settings (port, speed, record format, calibration, precision) show at once.
void RefreshCoords();
