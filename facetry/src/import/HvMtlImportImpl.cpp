/*
 * Reads the text of a material library line by line into a material store. importFile opens the
 * file and notes its folder, then importStream creates a material for each new-material line and
 * applies the other lines to the library's current material. A line that comes while there is no
 * current material is skipped. The library is created on first use and kept, so further imports
 * add to it, unless fillStoreOf has run before and made it share the store of another library.
 */
#include "import/HvMtlImportImpl.h"

#include <root/HvNumberText.h>
#include <root/HvRxSystemServices.h>

#include "material/MtlKeywords.h"
#include "text/FilePath.h"
#include "text/HvObjFileReader.h"
#include "text/Tokens.h"

namespace Facetry {
namespace {

// Its values fill the consecutive options from `first` to `last`.
struct MapOption {
    std::string_view keyword;
    HvMtlOptVal first;
    // One value unless stated otherwise. The default reads `first`, so `first` has to be declared
    // before it.
    HvMtlOptVal last = first;
};

// A range such as kOptOffsetU to kOptOffsetW is walked by counting up, so the enumerators between
// its ends have to be consecutive and in the order of the values in the text.
constexpr MapOption kMapOptions[] = {
    {"-bm", kOptBumpMultiplier},    {"-clamp", kOptClamp},
    {"-blendu", kOptBlendU},        {"-blendv", kOptBlendV},
    {"-cc", kOptColorCorrection},   {"-imfchan", kOptChannel},
    {"-mm", kOptBase, kOptGain},    {"-o", kOptOffsetU, kOptOffsetW},
    {"-s", kOptScaleU, kOptScaleW}, {"-t", kOptTurbulenceU, kOptTurbulenceW},
    {"-texres", kOptResolution},    {"-type", kOptType},
    {"-boost", kOptBoost},
};

const MapOption* lookMapOption(std::string_view word) {
    for (const MapOption& option : kMapOptions) {
        if (common::equalsNoCase(word, option.keyword)) return &option;
    }
    return nullptr;
}

bool isNumber(std::string_view word) { return common::parseDouble(word).has_value(); }

// Only the first value is sure to be there: in "-s 2 2 wood.png" the third word is the file.
void readOptionValues(const MapOption& option, Tokens& tokens, MaterialStore& store, MapId map) {
    // The first value is taken untested because it may be a word, as in "-clamp on". Later ones
    // are only peeked at, so a word that is no number stays in `tokens` for the caller, and the
    // options not reached are not set.
    for (int number = option.first; number <= option.last && !tokens.done(); ++number) {
        if (number != option.first && !isNumber(tokens.peekToken())) return;
        store.setOptionFromText(map, static_cast<HvMtlOptVal>(number), nameFrom(tokens.nextToken()));
    }
}

// The file name may hold blanks: it runs from the first to the last word that belongs to no option.
void readTextureMap(MaterialStore& store, MaterialId material, HvMtlTokens code, Tokens tokens) {
    if (tokens.done()) return;
    const MapId map = store.addMap();
    std::string_view file;
    while (!tokens.done()) {
        const std::string_view word = tokens.nextToken();
        if (!word.starts_with('-')) {
            // Both views point into the same line, so the new one runs from the start of the first
            // word to the end of this one and keeps the blanks between. For "old wood.png" it is
            // first "old", then the whole name.
            file = {file.empty() ? word.data() : file.data(), word.data() + word.size()};
        } else if (const MapOption* option = lookMapOption(word)) {
            readOptionValues(*option, tokens, store, map);
        }
    }
    // Set after the loop because the name may grow with each word. A map with options but no file
    // is still attached to the material.
    if (!file.empty()) store.setOptionFromText(map, kOptFileName, nameFrom(file));
    store.setMap(material, code, map);
}

void readColor(MaterialStore& store, MaterialId material, HvMtlTokens code, Tokens tokens) {
    std::array<std::string_view, 4> words;
    for (std::string_view& word : words) word = tokens.nextToken();
    const bool hasFourWords = !words[3].empty();
    const bool isXyz = startsWithNoCase(words[0], "xyz");
    // Words past the end are empty. With fewer than three words, or "xyz" with fewer than three
    // values, the stored colour stays untouched.
    if (words[2].empty() || (isXyz && !hasFourWords)) return;

    // Starts from the stored colour, so the fields that the chosen kind does not set keep their
    // values.
    MtlColor color = store.color(material, code);
    if (startsWithNoCase(words[0], "spectral")) {
        color.kind = kColorSpectral;
        color.spectralFile = nameFrom(words[1]);
        color.spectralFactor = hvStrToD(words[2]);
    } else {
        // In "xyz 0.3 0.4 0.5" the first of four words is no number, so the components start at
        // word 1. In "0.3 0.4 0.5 1" they start at word 0 and the fourth is ignored. With three
        // words the start has to be 0, or the last subscript would leave the array.
        const std::size_t first = hasFourWords && !isNumber(words[0]) ? 1 : 0;
        color.kind = isXyz ? kColorXyz : kColorRgb;
        color.components = {hvStrToD(words[first]), hvStrToD(words[first + 1]), hvStrToD(words[first + 2])};
    }
    store.setColor(material, code, color);
}

// Of two words, the first is "-halo".
void readDissolve(MaterialStore& store, MaterialId material, Tokens tokens) {
    if (tokens.done()) return;
    const double first = tokens.nextReal();
    // "0.5" has no second word and falls back to the first. "-halo 0.5" yields 0.5 from the
    // second.
    store.setProperty(material, kMtlDissolve, tokens.nextRealOr(first));
}

void readStatement(MaterialStore& store, MaterialId material, HvMtlTokens code, std::string_view arguments) {
    Tokens tokens(arguments);
    switch (code) {
        case kMtlSpecularExponent:
        case kMtlOpticalDensity:
        case kMtlTransparency: store.setProperty(material, code, tokens.nextReal()); return;
        case kMtlIllumination:
            store.setProperty(material, code, static_cast<std::uint8_t>(tokens.nextInteger()));
            return;
        case kMtlSharpness: store.setProperty(material, code, static_cast<std::uint16_t>(tokens.nextInteger())); return;
        case kMtlAntiAliasing: store.setProperty(material, code, isSwitchedOn(nameFrom(arguments))); return;
        case kMtlDissolve: return readDissolve(store, material, tokens);
        case kMtlAmbient:
        case kMtlDiffuse:
        case kMtlSpecular:
        case kMtlTransmissionFilter: return readColor(store, material, code, tokens);
        case kMtlUnknown: return;
        // Every code without a case of its own is read as a texture map, so a new statement of
        // another sort needs a case above.
        default: return readTextureMap(store, material, code, tokens);
    }
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvMtlImport, HvRxObject, HvMtlImportImpl);
HVRX_DEFINE_MEMBERS(HvMtlImportImpl, HvMtlImport, HvMtlImportImpl);

// The handler covers the whole body, so an exception from reading or storing becomes a result
// code. Materials read before it stay in the library.
HvResult HvMtlImportImpl::importStream(HvStreamBuf* stream) try {
    if (!stream) return eReadFailed;
    if (!m_library) m_library = HvMtlDbImpl::createObject();
    HvObjFileReader reader(*stream);
    for (std::string_view keyword, arguments; reader.nextLineTokens(keyword, arguments);) {
        const HvMtlTokens code = lookMtlKeyword(keyword);
        if (code == kMtlNew) {
            m_library->createMaterial(nameFrom(arguments), m_folder);
        } else if (const std::optional<MaterialId> material = m_library->currentId()) {
            readStatement(m_library->store(), *material, code, arguments);
        }
    }
    return eOk;
} catch (...) {
    return eReadFailed;
}

void HvMtlImportImpl::fillStoreOf(const HvMtlDbImpl& library) {
    if (!m_library) m_library = HvMtlDbImpl::createObject();
    m_library->shareStore(library);
}

HvResult HvMtlImportImpl::importFile(const HvString& path) {
    if (path.empty()) return eNoFileName;
    const FilePath file(path);
    // Has to be set before importStream, which gives the folder to each material it creates.
    m_folder = file.folder;
    if (file.fileName.empty()) return eNoFileName;
    const HvStreamBufPtr stream = hvrxSystemServices()->openFile(file.full());
    return stream ? importStream(stream) : eFileNotAccessible;
}

}  // namespace Facetry
