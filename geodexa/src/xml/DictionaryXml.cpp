// The dictionary document: its declaration and root, the kinds of definition in their order, the containers accepted
// on reading, and the EPSG codes of `Alias` elements, applied once everything is read.
#include <common/XmlScan.h>
#include <geodexa/HvCoordinateReferenceSystemOperation.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvCsdFormatter.h>
#include <geodexa/HvDatumShift.h>

#include <cstring>
#include <deque>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvDatumDefinitionImpl.h"
#include "definition/HvEllipsoidDefinitionImpl.h"
#include "definition/HvGeodeticPathDefinitionImpl.h"
#include "definition/HvGeodeticTransformationDefinitionImpl.h"
#include "definition/HvVerticalCoordinateReferenceSystemDefinitionImpl.h"
#include "definition/HvVerticalDatumDefinitionImpl.h"
#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa {
namespace {

using namespace xml;

constexpr const char* kNamespace = "http://schemas.kestrand.org/geodexa/dictionary/1.0";

// One list of whole records per kind. A deque keeps them in place as it grows: a transformation is 12,720 bytes.
struct RecordLists {
    std::deque<cs_Csdef_> systems;
    std::deque<cs_Dtdef_> datums;
    std::deque<cs_Eldef_> ellipsoids;
    std::deque<cs_GeodeticTransform_> transformations;
    std::deque<cs_GeodeticPath_> paths;
    std::deque<cs_Vcsdef_> verticalSystems;
    std::deque<cs_Vdtdef_> verticalDatums;
};

// What is written: the records that the definitions hold, each kind in the order given, and the definitions that were
// looked up for the purpose, which must live as long.
struct WrittenRecords {
    std::vector<const cs_Csdef_*> systems;
    std::vector<const cs_Dtdef_*> datums;
    std::vector<const cs_Eldef_*> ellipsoids;
    std::vector<const cs_GeodeticTransform_*> transformations;
    std::vector<const cs_GeodeticPath_*> paths;
    std::vector<const cs_Vcsdef_*> verticalSystems;
    std::vector<const cs_Vdtdef_*> verticalDatums;
    std::vector<HvSmartPtr<HvDefinitionBase>> lookedUp;
};

// What the document knows of a kind of definition.
template <class Traits>
struct Kind {
    using Record = typename Traits::Record;
    using Public = typename Traits::Public;
    using Impl = typename Traits::Impl;

    std::deque<Record> RecordLists::*list;
    std::vector<const Record*> WrittenRecords::*written;
    HvResult (*write)(TiXmlElement&, const Record&);
    HvResult (*read)(const XmlElement&, Record&);
    std::array<const char*, 3> elements;  // the unused ones null
    const char* aliasType;

    bool isElement(const XmlElement& element) const {
        return std::any_of(elements.begin(), elements.end(),
                           [&](const char* name) { return name && isNamed(element, name); });
    }
};

// In the order of the document, which is that of the definitions read.
const auto kKinds = std::make_tuple(
    Kind<CoordinateSystemTraits>{
        &RecordLists::systems,
        &WrittenRecords::systems,
        writeCoordinateSystemXml,
        readCoordinateSystemXml,
        {"GeographicCoordinateSystem", "ProjectedCoordinateSystem", "ArbitraryCoordinateSystem"},
        kAliasCoordinateSystem},
    Kind<DatumTraits>{&RecordLists::datums,
                      &WrittenRecords::datums,
                      writeDatumXml,
                      readDatumXml,
                      {"GeodeticDatum", "EngineeringDatum"},
                      kAliasDatum},
    Kind<EllipsoidTraits>{&RecordLists::ellipsoids,
                          &WrittenRecords::ellipsoids,
                          writeEllipsoidXml,
                          readEllipsoidXml,
                          {"Ellipsoid"},
                          kAliasEllipsoid},
    Kind<GeodeticTransformationTraits>{&RecordLists::transformations,
                                       &WrittenRecords::transformations,
                                       writeTransformationXml,
                                       readTransformationXml,
                                       {"Transformation"},
                                       kAliasTransformation},
    Kind<GeodeticPathTraits>{&RecordLists::paths,
                             &WrittenRecords::paths,
                             writeGeodeticPathXml,
                             readGeodeticPathXml,
                             {"TransformationPath"},
                             kAliasTransformationPath},
    Kind<VerticalSystemTraits>{&RecordLists::verticalSystems,
                               &WrittenRecords::verticalSystems,
                               writeVerticalCoordinateSystemXml,
                               readVerticalCoordinateSystemXml,
                               {"VerticalCoordinateSystem"},
                               kAliasCoordinateSystem},
    Kind<VerticalDatumTraits>{&RecordLists::verticalDatums,
                              &WrittenRecords::verticalDatums,
                              writeVerticalDatumXml,
                              readVerticalDatumXml,
                              {"VerticalDatum"},
                              kAliasDatum});

// Calls `visit` on each kind in order until it gives true; whether one did.
template <class Visit>
bool anyKind(Visit&& visit) {
    return std::apply([&](const auto&... kinds) { return (visit(kinds) || ...); }, kKinds);
}

// The record that the definition holds, or zeros.
template <class Kind>
void appendRecordOf(const Kind& kind, WrittenRecords& records, const typename Kind::Public& definition) {
    static const typename Kind::Record kNone{};
    const auto* record = Kind::Impl::getImpl(&definition)->record();
    (records.*kind.written).push_back(record ? record : &kNone);
}

// A definition that was looked up, and lives with the records.
template <class Kind>
void appendLookedUp(const Kind& kind, WrittenRecords& records, const HvSmartPtr<typename Kind::Public>& definition) {
    records.lookedUp.emplace_back(definition);
    appendRecordOf(kind, records, *definition);
}

// The text is UTF-8 when it is stored, whatever the platform string holds in memory, and so is its declaration.
HvResult writeDictionaryXml(HvString& text, const WrittenRecords& records) try {
    text = HvString();
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "no"));
    auto* root = new TiXmlElement("Dictionary");
    document.LinkEndChild(root);
    root->SetAttribute("version", "1.0");
    root->SetAttribute("xmlns", kNamespace);
    HvResult result = eOk;
    anyKind([&](const auto& kind) {
        for (const auto* record : records.*kind.written) {
            result = kind.write(*root, *record);
            if (result != eOk) return true;
        }
        return false;
    });
    if (result != eOk) return result;
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The tree goes before the wide text is made, which is four times the size of the printed one.
    document.Clear();
    text = HvString::fromUtf8(printer.Str());
    return eOk;
} catch (const XmlRefusal&) {
    return eNotApplicable;
}

bool isContainer(const XmlElement& element) {
    return isNamed(element, "Dictionary") || isNamed(element, "DictionaryGroup");
}

// Nesting is bounded by the scan that the text passed before it was parsed.
HvResult readDictionaryElementXml(const XmlElement& container, RecordLists& lists,
                                  std::vector<const XmlElement*>& aliases) {
    for (const XmlElement* child = container.firstChild(); child; child = child->nextSibling()) {
        if (isContainer(*child)) {
            if (const HvResult result = readDictionaryElementXml(*child, lists, aliases); result != eOk) return result;
            continue;
        }
        if (isNamed(*child, "PrimeMeridian")) continue;
        if (isNamed(*child, "Alias")) {
            aliases.push_back(child);
            continue;
        }
        HvResult result = eKeyNotFound;
        anyKind([&](const auto& kind) {
            if (!kind.isElement(*child)) return false;
            auto& list = lists.*kind.list;
            list.emplace_back();
            result = kind.read(*child, list.back());
            return true;
        });
        if (result != eOk) return result;
    }
    return eOk;
}

// The EPSG codes of every record, by the alias type and the folded key.
class CodeIndex {
public:
    explicit CodeIndex(RecordLists& lists) {
        anyKind([&](const auto& kind) {
            for (auto& record : lists.*kind.list) {
                using Record = std::remove_reference_t<decltype(record)>;
                // Through its bytes: the vertical system's record is packed.
                char* code = reinterpret_cast<char*>(&record) + offsetof(Record, epsgCode);
                m_codes[keyOf(kind.aliasType, fieldView(record.key))].push_back(code);
            }
            return false;
        });
    }

    static std::string keyOf(std::string_view type, std::string_view key) {
        return foldedCase(type) + '\n' + foldedCase(key);
    }

    void set(const std::string& typeAndKey, std::uint16_t code) const {
        const auto found = m_codes.find(typeAndKey);
        if (found == m_codes.end()) return;
        for (char* field : found->second) std::memcpy(field, &code, sizeof code);
    }

private:
    std::unordered_map<std::string, std::vector<char*>> m_codes;
};

bool isAliasType(std::string_view type) {
    for (const char* known :
         {kAliasCoordinateSystem, kAliasDatum, kAliasEllipsoid, kAliasTransformation, kAliasTransformationPath}) {
        if (equalsNoCase(type, known)) return true;
    }
    return false;
}

// A record's code field holds the low 16 bits of the number. Of several aliases of one type and key the last wins, so
// each key is set once, however often it is named.
HvResult applyAliasesXml(const std::vector<const XmlElement*>& aliases, RecordLists& lists) {
    if (aliases.empty()) return eOk;
    std::unordered_map<std::string, std::uint16_t> codes;
    for (const XmlElement* alias : aliases) {
        const char* id = alias->attribute("id");
        const char* type = alias->attribute("type");
        const XmlElement* objectId = findXmlChild(*alias, "ObjectId");
        if (!id || !type || !objectId || !isAliasType(type)) return eNotApplicable;
        codes[CodeIndex::keyOf(type, textOf(objectId->text()))] = static_cast<std::uint16_t>(readXmlInteger(id));
    }
    const CodeIndex index(lists);
    for (const auto& [typeAndKey, code] : codes) index.set(typeAndKey, code);
    return eOk;
}

HvResult readDictionaryXml(const HvString& text, HvArray<HvSmartPtr<HvDefinitionBase>>& definitions) try {
    std::optional<XmlTree> tree;
    {
        // The tree keeps copies of what it needs, so the bytes go once they are parsed.
        const std::string bytes = text.utf8();
        if (!common::isSafeToParseXml(bytes)) return eNotApplicable;
        tree = XmlTree::parse(bytes);
    }
    if (!tree) return eNotApplicable;

    RecordLists lists;
    std::vector<const XmlElement*> aliases;
    if (!isContainer(tree->root())) return eKeyNotFound;
    if (const HvResult result = readDictionaryElementXml(tree->root(), lists, aliases); result != eOk) return result;
    if (const HvResult result = applyAliasesXml(aliases, lists); result != eOk) return result;
    tree.reset();

    // Each record goes as soon as its definition holds a copy, so that the records are not held twice.
    HvArray<HvSmartPtr<HvDefinitionBase>> made;
    anyKind([&](const auto& kind) {
        using Public = typename std::remove_reference_t<decltype(kind)>::Public;
        using Impl = typename std::remove_reference_t<decltype(kind)>::Impl;
        for (auto& list = lists.*kind.list; !list.empty(); list.pop_front()) {
            HvSmartPtr<Public> definition = Public::createObject();
            Impl::getImpl(definition.get())->setRecord(&list.front());
            made.append(HvSmartPtr<HvDefinitionBase>(definition));
        }
        return false;
    });
    definitions.reserve(definitions.size() + made.size());
    for (const auto& definition : made) definitions.append(definition);
    return eOk;
} catch (const XmlRefusal&) {
    return eNotApplicable;
}

// The first definition of the text that is of class T; eNotApplicable when there is none.
template <class T>
HvResult firstOfKind(const HvArray<HvSmartPtr<HvDefinitionBase>>& definitions, HvSmartPtr<T>& out) {
    for (const auto& definition : definitions) {
        if (HvSmartPtr<T> found = T::cast(definition.get())) {
            out = std::move(found);
            return eOk;
        }
    }
    out = nullptr;
    return eNotApplicable;
}

// What a system needs besides itself, as far as it can be looked up. No failed look-up fails the export.
void collectSystemNeeds(const HvCoordinateReferenceSystemDefinition& system, WrittenRecords& records) {
    CoordinateReferenceSystemType type = kNoCoordinateReferenceSystem;
    if (system.getType(type) != eOk || type == kNonEarth) return;
    HvSmartPtr<HvCoordinateReferenceSystemOperation> operation;
    bool geodetic = false;
    if (HvCoordinateReferenceSystemOperation::load(&system, operation) != eOk || operation->isGeodetic(geodetic) != eOk)
        return;
    HvSmartPtr<HvDatumDefinition> datum;
    if (geodetic && system.getDatumDefinition(datum) == eOk) appendLookedUp(std::get<1>(kKinds), records, datum);
    HvSmartPtr<HvEllipsoidDefinition> ellipsoid;
    if (system.getEllipsoidDefinition(ellipsoid, true) != eOk) return;
    appendLookedUp(std::get<2>(kKinds), records, ellipsoid);

    HvSmartPtr<HvCoordinateReferenceSystemDefinition> wgs84;
    HvCoordinateReferenceSystemDefinition::load(L"LL84", wgs84);
    HvSmartPtr<HvCoordinateReferenceSystemTransformation> transformation;
    if (HvCoordinateReferenceSystemTransformation::load(&system, wgs84.get(), transformation) != eOk) return;
    HvSmartPtr<HvDatumShift> shift;
    if (transformation->getDatumShift(shift) != eOk) return;
    HvSmartPtr<HvGeodeticPathDefinition> path;
    HvString code;
    if (shift->getPath(path) == eOk && path && path->getCode(code) == eOk)
        appendLookedUp(std::get<4>(kKinds), records, path);
    std::uint32_t count = 0;
    shift->getCount(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        bool inverse = false;
        HvSmartPtr<HvGeodeticTransformationDefinition> step;
        if (shift->getAt(i, inverse, step) == eOk && step) appendLookedUp(std::get<3>(kKinds), records, step);
    }
}

HvResult collectDictionaryRecords(const HvArray<HvSmartPtr<HvDefinitionBase>>& definitions, HvString& text) {
    text = HvString();
    WrittenRecords records;
    for (const auto& definition : definitions) {
        const bool known = anyKind([&](const auto& kind) {
            using Public = typename std::remove_reference_t<decltype(kind)>::Public;
            if (!definition->isKindOf(Public::desc())) return false;
            appendRecordOf(kind, records, *static_cast<const Public*>(definition.get()));
            return true;
        });
        if (!known) return eNotApplicable;
    }
    return writeDictionaryXml(text, records);
}

HvResult collectCoordinateSystemRecords(const HvCoordinateReferenceSystemDefinition* system,
                                        const HvVerticalCoordinateReferenceSystemDefinition* verticalSystem,
                                        HvString& text) {
    text = HvString();
    if (!system && !verticalSystem) return eNullObject;
    WrittenRecords records;
    if (system) {
        appendRecordOf(std::get<0>(kKinds), records, *system);
        collectSystemNeeds(*system, records);
    }
    if (verticalSystem) {
        appendRecordOf(std::get<5>(kKinds), records, *verticalSystem);
        HvSmartPtr<HvVerticalDatumDefinition> datum;
        if (verticalSystem->getVerticalDatumDefinition(datum) == eOk)
            appendLookedUp(std::get<6>(kKinds), records, datum);
    }
    return writeDictionaryXml(text, records);
}

}  // namespace

namespace HvCsdFormatter {

HvResult createXml(const HvArray<HvSmartPtr<HvDefinitionBase>>& definitions, HvString& text) {
    return collectDictionaryRecords(definitions, text);
}

HvResult createXml(const HvCoordinateReferenceSystemDefinition* system,
                   const HvVerticalCoordinateReferenceSystemDefinition* verticalSystem, HvString& text) {
    return collectCoordinateSystemRecords(system, verticalSystem, text);
}

HvResult parseXml(const HvString& text, HvArray<HvSmartPtr<HvDefinitionBase>>& definitions) {
    return readDictionaryXml(text, definitions);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system) {
    system = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    return firstOfKind(definitions, system);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem) {
    verticalSystem = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    return firstOfKind(definitions, verticalSystem);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system,
                  HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem) {
    system = nullptr;
    verticalSystem = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    firstOfKind(definitions, verticalSystem);
    const HvResult result = firstOfKind(definitions, system);
    if (result != eOk) verticalSystem = nullptr;
    return result;
}

}  // namespace HvCsdFormatter
}  // namespace Geodexa
