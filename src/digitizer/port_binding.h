#pragma once
#include <string>

// Which device each of COM1..COM4 (index 0..3) stands for. The environment
// variable VORNEL_COM1..VORNEL_COM4 comes first, then the device the user
// bound the port to in the communication dialog (kept in the setup's
// companion file by its stable name, so a replugged adapter is found again),
// then /dev/ttyS0..3. Looked up again at every open.
std::string PortDevicePath(int index);
// The port's binding, "" when it has none.
std::string PortBinding(int index);
// Binds the port to path; "" takes the binding away.
void SetPortBinding(int index, const std::string& path);
// The environment variable that names the port's device, and its value
// ("" when it is not set).
std::string PortVariable(int index);
std::string PortVariableValue(int index);

// Why the tablet's device could not be opened at the last try, in words
// for the user; "" after an open that worked.
extern std::string TabletOpenProblem;
// "Could not initialize.", followed by that reason when there is one.
std::string CouldNotInitializeText();
