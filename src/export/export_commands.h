#pragma once

// File > Export To GIS...: a data file into a GIS format, in a dialog.
void ExportToGis();

// Setup > Map CRS...: the map's coordinate reference system, an EPSG code
// or none, kept in the setup's companion file.
void MapCrsDialog();
