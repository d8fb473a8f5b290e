// The elements that several writers share, as whole texts. What gives nothing has posted an error.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/naming/NameMapping.h>
#include <terravex/support/Error.h>

using WktText = std::optional<std::string>;

// The flavour to write in, and whether key names are mapped into it.
class WktStyle {
public:
    WktStyle(WktFlavor flavour, bool mapsNames)
        : m_flavour(flavour == WktFlavor::None ? WktFlavor::Esri : flavour), m_mapsNames(mapsNames) {}

    WktFlavor flavour() const { return m_flavour; }
    NameFlavour nameFlavour() const { return WktFlavourToNameFlavour(m_flavour); }
    bool mapsNames() const { return m_mapsNames; }

    // The flavour's name for a key, if it has one.
    WktText nameOf(NameType type, std::string_view key) const {
        return mappedName(type, nameFlavour(), NameFlavour::Native, key);
    }
    std::string nameOrKey(NameType type, std::string_view key) const {
        return nameOf(type, key).value_or(std::string(key));
    }

    // What a record is called before its name is mapped.
    std::string_view ownName(std::string_view key, std::string_view description) const {
        return !m_mapsNames && (m_flavour == WktFlavor::Esri || m_flavour == WktFlavor::Oracle) ? description : key;
    }

    std::string name(NameType type, std::string_view key, std::string_view description) const {
        return m_mapsNames ? nameOrKey(type, key) : std::string(ownName(key, description));
    }

private:
    WktFlavor m_flavour;
    bool m_mapsNames;
};

// A name as it stands between quotes.
std::string escaped(std::string_view name);

std::string spheroidElement(const WktStyle& style, const cs_Eldef_& el);
std::string datumElement(const WktStyle& style, const cs_Dtdef_& dt, const cs_Eldef_& el);
std::string verticalDatumElement(const WktStyle& style, const cs_Vdtdef_& vdt);
WktText linearUnitElement(const WktStyle& style, std::string_view unit);

// The given ellipsoid, or for null the dictionary's of that datum.
std::optional<cs_Eldef_> ellipsoidOf(const cs_Dtdef_& dt, const cs_Eldef_* el);

std::nullopt_t refuseToWrite(Error error, std::string_view name);

// Copies a text that fits and returns 0; else -1 with an error posted.
int deliver(char* out, std::size_t size, const WktText& text, std::string_view caller);

// Delivers the text that `make` gives.
template <class Make>
int writeText(char* out, std::size_t size, std::string_view caller, Make make) {
    if (!out || size == 0) return fail(Error::Argument1, caller);
    return guardMemory([&] { return deliver(out, size, make(), caller); });
}
