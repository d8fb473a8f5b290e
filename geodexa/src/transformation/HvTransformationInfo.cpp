/*
 * Lists the stored geodetic paths and transformations that join the datums of two coordinate
 * reference systems, each as a code and a type. The overload by codes loads both definitions and
 * passes them to the overload by definitions, which does the search. That one copies the matches
 * out of the engine's records under the engine lock and makes the objects after the lock is
 * released. A failure leaves the caller with an empty array, not with its former content.
 */
#include <geodexa/HvCoordinateReferenceSystemDefinition.h>
#include <geodexa/HvTransformationInfo.h>
#include <terravex/dictionary/Definitions.h>

#include "definition/HvCoordinateReferenceSystemDefinitionImpl.h"
#include "module/EngineLock.h"
#include "module/Text.h"

namespace Geodexa {

// The code and type are stored as given; neither setter tests that an entry of that code exists.
class HvTransformationInfoImpl {
public:
    explicit HvTransformationInfoImpl(HvTransformationInfo* owner) : m_owner(owner) {}
    virtual ~HvTransformationInfoImpl() = default;

    HvTransformationInfo* owner() const { return m_owner; }

    static HvTransformationInfoImpl* getImpl(const HvTransformationInfo* info) {
        return info ? info->m_impl.get() : nullptr;
    }

    HvString m_code;
    HvTransformationInfo::TransformationInfoType m_type = HvTransformationInfo::kNotSet;

private:
    HvTransformationInfo* m_owner;
};

namespace {

// Owns its text, because the records it is taken from are gone when the locked block ends.
struct Candidate {
    std::string code;
    HvTransformationInfo::TransformationInfoType type;
};

// Whether the entry runs from `source` to `target`, or may run the other way.
template <class Record>
bool joins(const Record& entry, bool reversible, std::string_view source, std::string_view target) {
    // An entry from A to B that is not reversible joins A to B but not B to A. The answer does not
    // tell which way matched, and the candidate does not record it.
    const std::string_view from = textOf(entry.sourceDatum), to = textOf(entry.targetDatum);
    return (equalsNoCase(from, source) && equalsNoCase(to, target)) ||
           (reversible && equalsNoCase(from, target) && equalsNoCase(to, source));
}

// Empty when the definition has no record or its record names no datum. The pointer from `getImpl`
// is used untested, so the caller must have ruled out a null definition.
std::string datumOf(const HvCoordinateReferenceSystemDefinition& definition) {
    const cs_Csdef_* record = HvCoordinateReferenceSystemDefinitionImpl::getImpl(&definition)->record();
    return record ? std::string(textOf(record->datum)) : std::string();
}

}  // namespace

HVRX_DEFINE_MEMBERS(HvTransformationInfo, HvRxObject, HvTransformationInfo);

HvTransformationInfo::HvTransformationInfo() : m_impl(std::make_unique<HvTransformationInfoImpl>(this)) {}
HvTransformationInfo::~HvTransformationInfo() = default;

const HvString& HvTransformationInfo::getCode() const { return m_impl->m_code; }
void HvTransformationInfo::setCode(const HvString& code) { m_impl->m_code = code; }
HvTransformationInfo::TransformationInfoType HvTransformationInfo::getType() const { return m_impl->m_type; }
void HvTransformationInfo::setType(TransformationInfoType type) { m_impl->m_type = type; }

HvResult HvTransformationInfo::loadAll(const HvString& sourceCode, const HvString& targetCode,
                                       HvArray<HvSmartPtr<HvTransformationInfo>>& infos) {
    HvSmartPtr<HvCoordinateReferenceSystemDefinition> source, target;
    if (HvCoordinateReferenceSystemDefinition::load(sourceCode, source) != eOk ||
        HvCoordinateReferenceSystemDefinition::load(targetCode, target) != eOk) {
        infos = HvArray<HvSmartPtr<HvTransformationInfo>>();
        return eNotApplicable;
    }
    return loadAll(source.get(), target.get(), infos);
}

// The engine's records are filtered as they are; only the candidates become objects.
HvResult HvTransformationInfo::loadAll(const HvCoordinateReferenceSystemDefinition* source,
                                       const HvCoordinateReferenceSystemDefinition* target,
                                       HvArray<HvSmartPtr<HvTransformationInfo>>& infos) {
    beginCall();
    // Emptied before the first test, so that each early return below leaves no old entries.
    infos = HvArray<HvSmartPtr<HvTransformationInfo>>();
    if (!source || !target) return refuse(eNotApplicable, kNoDefinition);
    const std::string sourceDatum = datumOf(*source), targetDatum = datumOf(*target);
    // A system without a datum is no error: nothing can join it. The test also keeps an empty name
    // from being compared with the datum fields.
    if (sourceDatum.empty() || targetDatum.empty()) return eOk;

    std::vector<Candidate> candidates;
    {
        std::vector<cs_GeodeticPath_> paths;
        std::vector<cs_GeodeticTransform_> transformations;
        EngineGuard guard;
        // If either dictionary cannot be read, the call fails as a whole rather than give half a
        // list.
        if (CS_gpDictGetAll(paths) < 0 || CS_gxDictGetAll(transformations) < 0) return eNotApplicable;
        // Paths go in before transformations, and the result keeps that order.
        for (const cs_GeodeticPath_& path : paths) {
            if (joins(path, path.reversible != 0, sourceDatum, targetDatum))
                candidates.push_back({std::string(textOf(path.key)), kGeodeticPath});
        }
        for (const cs_GeodeticTransform_& transformation : transformations) {
            if (joins(transformation, transformation.inverseSupported != 0, sourceDatum, targetDatum))
                candidates.push_back({std::string(textOf(transformation.key)), kGeodeticTransformation});
        }
    }

    HvArray<HvSmartPtr<HvTransformationInfo>> found;
    found.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        HvSmartPtr<HvTransformationInfo> info = createObject();
        info->setCode(widened(candidate.code));
        info->setType(candidate.type);
        found.append(std::move(info));
    }
    infos = std::move(found);
    return eOk;
}

}  // namespace Geodexa
