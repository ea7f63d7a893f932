/*
 * Keeps one shared services pointer that it never deletes, null until SetAppServices is called.
 */
#include "ui/app_services.h"

namespace {
TAppServices* services = nullptr;
}

TAppServices* AppServices() { return services; }
void SetAppServices(TAppServices* s) { services = s; }

void RefreshCoords() {
    if (services && services->CoordsShown()) services->ShowCoords();
}
