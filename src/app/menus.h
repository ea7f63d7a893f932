#pragma once
#include <memory>
#include "toolkit/menu.h"

// The whole menu tree of the program.
std::shared_ptr<TMenu> DigitizerMenu();
