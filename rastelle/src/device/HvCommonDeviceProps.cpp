#include "device/HvCommonDeviceProps.h"

#include "device/Property.h"

HvRxDictionaryPtr HvCommonDeviceProps::propertyMap() const {
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

HvRxDictionaryPtr HvCommonDeviceProps::buildPropertyMap() const {
    HvRxDictionaryPtr map = hvrxCreateRxDictionary();
    fillPropertyMap(*map);
    return map;
}

void HvCommonDeviceProps::fillPropertyMap(HvRxDictionary& map) const {
    using Self = HvCommonDeviceProps;
    addProperty(map, L"DoubleBufferEnabled", &Self::doubleBufferEnabled, &Self::setDoubleBufferEnabled);
    addProperty(map, L"DrawSelection", &Self::drawSelection, &Self::setDrawSelection);
    addProperty(map, L"DrawDragging", &Self::drawDragging, &Self::setDrawDragging);
    addProperty(map, L"BlocksCache", &Self::blocksCache, &Self::setBlocksCache);
    addProperty(map, L"DynamicSubEntHlt", &Self::dynamicSubEntHlt, &Self::setDynamicSubEntHlt);
    addProperty(map, L"EnableMultithread", &Self::enableMultithread, &Self::setEnableMultithread);
    addProperty(map, L"ForcePartialUpdate", &Self::forcePartialUpdate, &Self::setForcePartialUpdate);
    addProperty(map, L"MaxRegenThreads", &Self::maxRegenThreads, &Self::setMaxRegenThreads);
    addObjectProperty<Self>(map, L"ColorConverter", &Self::colorConverter, &Self::setColorConverter);
    addProperty(map, L"Deviation", &Self::deviation, &Self::setDeviation);
}
