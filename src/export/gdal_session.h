#pragma once
#include <string>
#include <vector>

// GDAL is started once, and only after its error handler is in place: what
// GDAL has to say goes to whoever asked (a dialog, the command line's
// standard error), never over the screen.

// Installs the handler and registers the drivers, the first time.
void UseGdal();

// Collects what GDAL reports while it lives; collectors nest, and the
// innermost one hears it.
class TGdalMessages {
public:
    TGdalMessages();
    ~TGdalMessages();
    TGdalMessages(const TGdalMessages&) = delete;
    TGdalMessages& operator=(const TGdalMessages&) = delete;

    // GDAL reported an error (a warning is no failure).
    bool Failed() const { return failed; }
    // The first error's text, else the first warning's, else empty.
    std::string First() const;
    const std::vector<std::string>& All() const { return messages; }
    void Add(bool error, const char* text);

private:
    TGdalMessages* outer;
    bool failed = false;
    std::string firstError;
    std::vector<std::string> messages;
};
