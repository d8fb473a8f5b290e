// The entries of the vertical grid-format table.
#pragma once

#include "grid/VerticalGridFile.h"

int CS_vgridEgm2008Init(cs_VGridFileObject_& file);
int CS_vgridGeoidInit(cs_VGridFileObject_& file);
