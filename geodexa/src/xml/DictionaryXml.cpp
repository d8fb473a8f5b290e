// The dictionary document: its declaration and root, the kinds of definition in their order, the containers accepted
// on reading, and the EPSG codes of `Alias` elements, applied once everything is read.
#include <common/Ascii.h>
#include <geodexa/HvCoordinateReferenceSystemOperation.h>
#include <geodexa/HvCoordinateReferenceSystemTransformation.h>
#include <geodexa/HvCsdFormatter.h>
#include <geodexa/HvDatumShift.h>

#include <common/Format.h>

#include <cstring>
#include <string>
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
#include "definition/PackedRecord.h"
#include "module/EngineLock.h"
#include "xml/KindsXml.h"
#include "xml/XmlElements.h"

namespace Geodexa {
namespace {

using namespace xml;

constexpr const char* kNamespace = "http://schemas.kestrand.org/geodexa/dictionary/1.0";

// A record read, packed, with its key, by which `Alias` elements find it.
struct ReadRecord {
    PackedBytes packed;
    std::string key;
};

// The records read, one list per kind. Packed, they take a fraction of the text they were read from; a geodetic
// transformation is 12,720 bytes whole.
struct RecordLists {
    std::vector<ReadRecord> systems;
    std::vector<ReadRecord> datums;
    std::vector<ReadRecord> ellipsoids;
    std::vector<ReadRecord> transformations;
    std::vector<ReadRecord> paths;
    std::vector<ReadRecord> verticalSystems;
    std::vector<ReadRecord> verticalDatums;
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

    std::vector<ReadRecord> RecordLists::*list;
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
    std::string_view key;
    anyKind([&](const auto& kind) {
        for (const auto* record : records.*kind.written) {
            key = fieldView(record->key);
            result = kind.write(*root, *record);
            if (result != eOk) return true;
        }
        return false;
    });
    if (result != eOk)
        return refuse(result, common::format("\"%.*s\" cannot be written: its projection or axes have no name "
                                             "in the format",
                                             static_cast<int>(key.size()), key.data()));
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The tree goes before the wide text is made, which is four times the size of the printed one.
    document.Clear();
    text = HvString::fromUtf8(printer.Str());
    return eOk;
} catch (const XmlRefusal& refusal) {
    text = HvString();
    return refuse(eNotApplicable, common::format("A definition cannot be written: %s.", refusal.reason));
}

// One whole record of each kind, into which each element is read before it is packed.
class Scratch {
public:
    template <class Record>
    Record& record() {
        auto& slot = std::get<Owned<Record>>(m_records);
        if (!slot) slot = ownedCopy(Record{});
        return *slot;
    }

private:
    std::tuple<Owned<cs_Csdef_>, Owned<cs_Dtdef_>, Owned<cs_Eldef_>, Owned<cs_GeodeticTransform_>,
               Owned<cs_GeodeticPath_>, Owned<cs_Vcsdef_>, Owned<cs_Vdtdef_>>
        m_records;
};

std::string aliasKey(std::string_view type, std::string_view key) {
    return common::lowered(type) + '\n' + common::lowered(key);
}

bool isAliasType(std::string_view type) {
    for (const char* known :
         {kAliasCoordinateSystem, kAliasDatum, kAliasEllipsoid, kAliasTransformation, kAliasTransformationPath}) {
        if (equalsNoCase(type, known)) return true;
    }
    return false;
}

// The definitions of a document, each read into a packed record as its element is handed over. `Alias` elements
// stand anywhere, before or after what they name, so their codes are collected, by type and key, and applied once
// everything is read: a record's code field holds the low 16 bits of the number, and of several aliases of one type
// and key the last wins, so each key is set once, however often it is named.
class DictionaryReader final : public XmlVisitor {
public:
    bool isContainer(std::string_view name) override {
        return equalsNoCase(name, "Dictionary") || equalsNoCase(name, "DictionaryGroup");
    }

    bool item(const XmlElement& element, unsigned long line) override {
        const char* why = "a value is missing, not a number, in an unknown unit or out of range";
        try {
            m_result = read(element, line);
        } catch (const XmlRefusal& refusal) {
            m_result = eNotApplicable;
            why = refusal.reason;
        }
        if (m_result == eKeyNotFound) {
            m_reason = common::format("line %lu: no definition is an element named %s", line,
                                      std::string(element.name()).c_str());
        } else if (m_result != eOk) {
            m_reason =
                common::format("line %lu: the %s \"%s\" is refused: %s", line, std::string(element.name()).c_str(),
                               std::string(textOf(element.attribute("id"))).c_str(), why);
        }
        return m_result == eOk;
    }

    // The result of the items, then of the aliases.
    HvResult result() const {
        if (m_result != eOk) return m_result;
        return m_aliasRefused ? eNotApplicable : eOk;
    }

    // Why the result is not eOk.
    const std::string& reason() const { return m_reason; }

    // The definitions of the records, in kind order; the records go as they are made.
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions() {
        HvArray<HvSmartPtr<HvDefinitionBase>> made;
        anyKind([&](const auto& kind) {
            auto& list = m_lists.*kind.list;
            for (ReadRecord& read : list) made.append(definitionOf(kind, read));
            std::vector<ReadRecord>().swap(list);
            return false;
        });
        return made;
    }

private:
    HvResult read(const XmlElement& element, unsigned long line) {
        if (isNamed(element, "PrimeMeridian")) return eOk;
        if (isNamed(element, "Alias")) {
            collectAlias(element, line);
            return eOk;
        }
        HvResult result = eKeyNotFound;
        anyKind([&](const auto& kind) {
            if (!kind.isElement(element)) return false;
            auto& record = m_scratch.record<typename std::remove_reference_t<decltype(kind)>::Record>();
            result = kind.read(element, record);
            if (result == eOk) (m_lists.*kind.list).push_back({packRecord(record), std::string(fieldView(record.key))});
            return true;
        });
        return result;
    }

    // The first refused alias tells why, unless a definition is refused after it.
    void collectAlias(const XmlElement& alias, unsigned long line) {
        const char* id = alias.attribute("id");
        const char* type = alias.attribute("type");
        const XmlElement* objectId = findXmlChild(alias, "ObjectId");
        const auto refuseAlias = [&](const char* why) {
            if (!m_aliasRefused) m_reason = common::format("line %lu: an Alias is refused: %s", line, why);
            m_aliasRefused = true;
        };
        if (!id || !type || !objectId) return refuseAlias("it lacks its id, its type or its ObjectId");
        if (!isAliasType(type)) return refuseAlias("its type names no kind of definition");
        try {
            m_codes[aliasKey(type, textOf(objectId->text()))] = static_cast<std::uint16_t>(readXmlInteger(id));
        } catch (const XmlRefusal& refusal) {
            refuseAlias(refusal.reason);
        }
    }

    template <class Kind>
    HvSmartPtr<HvDefinitionBase> definitionOf(const Kind& kind, ReadRecord& read) {
        using Record = typename Kind::Record;
        if (const auto found = m_codes.find(aliasKey(kind.aliasType, read.key)); found != m_codes.end()) {
            Record& record = m_scratch.record<Record>();
            unpackRecord(read.packed, record);
            // Through its bytes: the vertical system's record is packed.
            std::memcpy(reinterpret_cast<char*>(&record) + offsetof(Record, epsgCode), &found->second,
                        sizeof(std::uint16_t));
            read.packed = packRecord(record);
        }
        HvSmartPtr<typename Kind::Public> definition = Kind::Public::createObject();
        Kind::Impl::adoptPacked(*Kind::Impl::getImpl(definition.get()), std::move(read.packed));
        return HvSmartPtr<HvDefinitionBase>(definition);
    }

    RecordLists m_lists;
    Scratch m_scratch;
    std::unordered_map<std::string, std::uint16_t> m_codes;  // by aliasKey
    HvResult m_result = eOk;
    bool m_aliasRefused = false;
    std::string m_reason;
};

HvResult readDictionaryXml(const HvString& text, HvArray<HvSmartPtr<HvDefinitionBase>>& definitions) {
    DictionaryReader reader;
    std::string reason;
    switch (XmlTree::read(text.view(), reader, reason)) {
        case XmlTree::Read::kRefused:
            return refuse(eNotApplicable, "The text is not a well-formed XML document, " + reason + ".");
        case XmlTree::Read::kRootNotContainer:
            return refuse(eKeyNotFound, "The text is not a dictionary: its root is no Dictionary.");
        case XmlTree::Read::kDone: break;
    }
    if (const HvResult result = reader.result(); result != eOk)
        return refuse(result, "The dictionary is refused, " + reader.reason() + ".");
    const HvArray<HvSmartPtr<HvDefinitionBase>> made = reader.definitions();
    definitions.reserve(definitions.size() + made.size());
    for (const auto& definition : made) definitions.append(definition);
    beginCall();  // what the checks of a read that succeeded posted tells of no refusal
    return eOk;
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
    return refuse(eNotApplicable, "The text holds no definition of the kind asked for.");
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
        if (!known) return refuse(eNotApplicable, "A category has no form in the dictionary format.");
    }
    return writeDictionaryXml(text, records);
}

HvResult collectCoordinateSystemRecords(const HvCoordinateReferenceSystemDefinition* system,
                                        const HvVerticalCoordinateReferenceSystemDefinition* verticalSystem,
                                        HvString& text) {
    text = HvString();
    if (!system && !verticalSystem) return refuse(eNullObject, kNoDefinition);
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
    beginCall();
    return collectDictionaryRecords(definitions, text);
}

HvResult createXml(const HvCoordinateReferenceSystemDefinition* system,
                   const HvVerticalCoordinateReferenceSystemDefinition* verticalSystem, HvString& text) {
    beginCall();
    return collectCoordinateSystemRecords(system, verticalSystem, text);
}

HvResult parseXml(const HvString& text, HvArray<HvSmartPtr<HvDefinitionBase>>& definitions) {
    beginCall();
    return readDictionaryXml(text, definitions);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system) {
    beginCall();
    system = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    return firstOfKind(definitions, system);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem) {
    beginCall();
    verticalSystem = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    return firstOfKind(definitions, verticalSystem);
}

HvResult parseXml(const HvString& text, HvSmartPtr<HvCoordinateReferenceSystemDefinition>& system,
                  HvSmartPtr<HvVerticalCoordinateReferenceSystemDefinition>& verticalSystem) {
    beginCall();
    system = nullptr;
    verticalSystem = nullptr;
    HvArray<HvSmartPtr<HvDefinitionBase>> definitions;
    if (const HvResult result = readDictionaryXml(text, definitions); result != eOk) return result;
    const HvResult result = firstOfKind(definitions, system);
    if (result == eOk && firstOfKind(definitions, verticalSystem) != eOk) beginCall();  // a system alone will do
    if (result != eOk) verticalSystem = nullptr;
    return result;
}

}  // namespace HvCsdFormatter
}  // namespace Geodexa
