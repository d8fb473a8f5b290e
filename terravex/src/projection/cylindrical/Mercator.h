#pragma once

// The latitude in degrees at which a Mercator of scale k on the equator is true to scale; 90 when there is none.
double CS_mercatorStdParallelFromScale(double e2, double k);
