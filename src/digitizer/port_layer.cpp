#include "digitizer/port_layer.h"
#include "digitizer/host_port_layer.h"

namespace {
TPortLayer* current = nullptr;

// Built on first use, so a program or test that never touches the host's
// serial devices never opens one.
TPortLayer& HostLayer() {
    static THostPortLayer layer;
    return layer;
}
}

TPortLayer& PortLayer() { return current ? *current : HostLayer(); }

void SetPortLayer(TPortLayer* layer) { current = layer; }
