#pragma once

// The PC speaker: a 2000 Hz tone of 50 ms.
class TSpeaker {
public:
    virtual ~TSpeaker() = default;
    virtual void Beep() = 0;
};

// On a Linux virtual console the console's tone request, elsewhere the
// terminal bell.
class THostSpeaker : public TSpeaker {
public:
    void Beep() override;
};

class TCountingSpeaker : public TSpeaker {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};
