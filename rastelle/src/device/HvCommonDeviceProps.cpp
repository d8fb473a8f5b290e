/*
 * Builds the dictionary that maps each property's name to its descriptor. The first call of
 * propertyMap runs buildPropertyMap, which makes an empty map and has the virtual fillPropertyMap
 * put the entries in. The descriptors hold no values: they read and write the members of whichever
 * object they are given, so one map can serve all objects of a class.
 */
#include "device/HvCommonDeviceProps.h"

#include "device/Property.h"

using Common = HvCommonDeviceProps;
using _DoubleBufferEnabled_PropDesc =
    ScalarPropDesc<L"DoubleBufferEnabled", &Common::doubleBufferEnabled, &Common::setDoubleBufferEnabled>;
using _DrawSelection_PropDesc = ScalarPropDesc<L"DrawSelection", &Common::drawSelection, &Common::setDrawSelection>;
using _DrawDragging_PropDesc = ScalarPropDesc<L"DrawDragging", &Common::drawDragging, &Common::setDrawDragging>;
using _BlocksCache_PropDesc = ScalarPropDesc<L"BlocksCache", &Common::blocksCache, &Common::setBlocksCache>;
using _DynamicSubEntHlt_PropDesc =
    ScalarPropDesc<L"DynamicSubEntHlt", &Common::dynamicSubEntHlt, &Common::setDynamicSubEntHlt>;
using _EnableMultithread_PropDesc =
    ScalarPropDesc<L"EnableMultithread", &Common::enableMultithread, &Common::setEnableMultithread>;
using _ForcePartialUpdate_PropDesc =
    ScalarPropDesc<L"ForcePartialUpdate", &Common::forcePartialUpdate, &Common::setForcePartialUpdate>;
using _MaxRegenThreads_PropDesc =
    ScalarPropDesc<L"MaxRegenThreads", &Common::maxRegenThreads, &Common::setMaxRegenThreads>;
using _ColorConverter_PropDesc = ObjectPropDesc<L"ColorConverter", &Common::colorConverter, &Common::setColorConverter>;
using _Deviation_PropDesc = ScalarPropDesc<L"Deviation", &Common::deviation, &Common::setDeviation>;

HvRxDictionaryPtr HvCommonDeviceProps::propertyMap() const {
    // Filled through the first object that asks, whose own fillPropertyMap decides the entries. A
    // derived class that did not override propertyMap would share this map, and with it the
    // entries of whichever class came first.
    static const HvRxDictionaryPtr map = buildPropertyMap();
    return map;
}

HvRxDictionaryPtr HvCommonDeviceProps::buildPropertyMap() const {
    HvRxDictionaryPtr map = hvrxCreateRxDictionary();
    fillPropertyMap(*map);
    return map;
}

// The aliases above have no effect on the dictionary until they are added here.
void HvCommonDeviceProps::fillPropertyMap(HvRxDictionary& map) const {
    addDescriptor<_DoubleBufferEnabled_PropDesc>(map);
    addDescriptor<_DrawSelection_PropDesc>(map);
    addDescriptor<_DrawDragging_PropDesc>(map);
    addDescriptor<_BlocksCache_PropDesc>(map);
    addDescriptor<_DynamicSubEntHlt_PropDesc>(map);
    addDescriptor<_EnableMultithread_PropDesc>(map);
    addDescriptor<_ForcePartialUpdate_PropDesc>(map);
    addDescriptor<_MaxRegenThreads_PropDesc>(map);
    addDescriptor<_ColorConverter_PropDesc>(map);
    addDescriptor<_Deviation_PropDesc>(map);
}
