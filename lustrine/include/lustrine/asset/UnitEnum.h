#pragma once

#include <cstdint>

// The unit of a property's values. A package stores the number, and may store one that has no name here.
enum class UnitEnum : std::int32_t {
    eNone = 0,
    eInch = 1,
    eMilliMeter = 2,
    eCentiMeter = 3,
    eLux = 4,
    eCandelasPerSquareMeter = 5,
    eKilogramPerCubicMeter = 6,
    eKilopascal = 7,
    eJoulePerGramCelsius = 8,
    eWattPerMeterKelvin = 9,
    eMicrometerPerMeterCelsius = 10,
    eInvCelsius = 11,
    ePascal = 12,
    eDegree = 13,
    eOhmMeter = 14,
    eNanogramPerPascalSecondSquareMeter = 15,
    eCentipoise = 16,
    eJoulePerGram = 17,
    eUnitless = 18,
};
