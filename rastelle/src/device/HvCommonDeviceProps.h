#pragma once

#include <root/HvRxDispatchImpl.h>

// The properties that every device has. Only "ColorConverter" changes what is drawn; the rest are kept for the client.
//
// A class that adds properties overrides fillPropertyMap, calling its base's first, and overrides propertyMap to keep
// one buildPropertyMap() for all of its objects.
class HvCommonDeviceProps : public HvRxDispatchImpl<HvRxDictionary> {
public:
    HvRxDictionaryPtr propertyMap() const override;

    bool doubleBufferEnabled() const { return m_doubleBufferEnabled; }
    void setDoubleBufferEnabled(bool enabled) { m_doubleBufferEnabled = enabled; }
    bool drawSelection() const { return m_drawSelection; }
    void setDrawSelection(bool enabled) { m_drawSelection = enabled; }
    bool drawDragging() const { return m_drawDragging; }
    void setDrawDragging(bool enabled) { m_drawDragging = enabled; }
    bool blocksCache() const { return m_blocksCache; }
    void setBlocksCache(bool enabled) { m_blocksCache = enabled; }
    bool dynamicSubEntHlt() const { return m_dynamicSubEntHlt; }
    void setDynamicSubEntHlt(bool enabled) { m_dynamicSubEntHlt = enabled; }
    bool enableMultithread() const { return m_enableMultithread; }
    void setEnableMultithread(bool enabled) { m_enableMultithread = enabled; }
    bool forcePartialUpdate() const { return m_forcePartialUpdate; }
    void setForcePartialUpdate(bool enabled) { m_forcePartialUpdate = enabled; }
    std::uint16_t maxRegenThreads() const { return m_maxRegenThreads; }
    void setMaxRegenThreads(std::uint16_t count) { m_maxRegenThreads = count; }
    HvRxObjectPtr colorConverter() const { return m_colorConverter; }
    void setColorConverter(HvRxObject* converter) { m_colorConverter = converter; }
    double deviation() const { return m_deviation; }
    void setDeviation(double deviation) { m_deviation = deviation; }

protected:
    virtual void fillPropertyMap(HvRxDictionary& map) const;
    HvRxDictionaryPtr buildPropertyMap() const;

private:
    bool m_doubleBufferEnabled = true;
    bool m_drawSelection = false;
    bool m_drawDragging = false;
    bool m_blocksCache = false;
    bool m_dynamicSubEntHlt = false;
    bool m_enableMultithread = false;
    bool m_forcePartialUpdate = false;
    std::uint16_t m_maxRegenThreads = 4;
    HvRxObjectPtr m_colorConverter;
    double m_deviation = -1.0;
};
