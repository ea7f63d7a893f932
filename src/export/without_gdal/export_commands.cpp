// The export's commands in a program built without GDAL: they say so.
#include "export/export_commands.h"
#include "ui/commands.h"
#include "ui/message_box.h"

namespace {
void WithoutGdal() {
    AlertBox("ERROR!", "This program was built without GDAL, which the export needs.", cmOK, hcMessageBox);
}
}

void ExportToGis() { WithoutGdal(); }
void MapCrsDialog() { WithoutGdal(); }
