// The process-wide list of VERTCON files, which hold NAVD88 minus NGVD29. "Vertcon.gdc" in the dictionary directory
// names them, and may name none.
#pragma once

// Takes a reference on the list, which the first one reads: 0, or -1 with the error posted. The last release frees it.
// Both need the engine lock.
int CS_vertconCatalogOpen();
void CS_vertconCatalogRelease();

// The shift in metres from the finest file that covers the point: kGridOk; or 0 and kGridOutside, or kGridFailed
// without a list. Whoever holds a reference needs no lock.
int CS_vertconShift(double& shift, const double ll[3]);
