// What the definition classes share: an implementation over one owned engine record of a fixed size.
//
// Adding a definition class takes three pieces:
//   1. a Traits struct: the record, the public class and its Impl, the DefinitionType, the key, description, source
//      and stamp fields, the result of a code too long for the key, and the engine's get, get-all, put and delete;
//      optionally a static afterLoad(Record&), run on every loaded record under the engine lock, and a static
//      whyNotFound(std::string_view), which may say why a name that the engine finds nothing under is not there;
//   2. `class HvXxxDefinitionImpl : public RecordDefinitionImpl<XxxTraits>`, which adds only the class's own members,
//      each one line over the field helpers below, and overrides dropAttached and copyAttached when it caches
//      definitions (see Attached.h); a kind that joins two datums derives through DatumPairDefinitionImpl instead;
//   3. a row in the module's class table (module/ClassTable.cpp), where its parents come first.
// The public class stays a plain forwarder with a protected default constructor that makes its Impl, so that no
// template and no engine type reaches a public header.
#pragma once

#include <terravex/dictionary/Records.h>
#include <terravex/support/Memory.h>
#include <terravex/support/Text.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definition/HvDefinitionBaseImpl.h"
#include "definition/PackedRecord.h"
#include "module/EngineLock.h"
#include "module/Text.h"

namespace Geodexa {

// Why a setter refuses a text that its isLegal test refuses.
inline constexpr const char* kIllegalText =
    "The text does not fit its field: too long, blank where it must name something, or holding a NUL.";

// The static load and loadAll of a definition class. Traits give the public class and its Impl, the engine's get and
// get-all, the result of a code too long for the key, and perhaps afterLoad and whyNotFound. Storage gives `Holder`
// (what the get returns), `Entry` (what the get-all fills), `holderOf(Entry&&)`, `adopt(Impl&, Holder)` and `kKeySize`.
template <class Traits, class Storage>
HvResult loadDefinition(const HvString& code, HvSmartPtr<typename Traits::Public>& out) {
    beginCall();
    if (code.empty()) return refuse(eNotApplicable, "No code was given.");
    const std::string text = narrowed(code);
    // The engine cuts a name to the key's length before it trims it, and could find another entry under what is left.
    const std::string_view name = CS_strTrim(text);
    if (name.size() >= Storage::kKeySize) return refuse(Traits::kUnknownCode, Error::InvalidKeyName, name);
    typename Storage::Holder entry;
    {
        EngineGuard guard;
        entry = Traits::get(name);
        if (!entry) {
            const HvResult result = engineErrorToResult();
            if constexpr (requires { Traits::whyNotFound(name); }) {
                // Only for a name that the dictionaries were read for and do not hold: a failure to read them is
                // said as the engine says it.
                if (result != eKeyNotFound) return result;
                if (std::optional<std::string> why = Traits::whyNotFound(name)) return refuse(result, std::move(*why));
            }
            return result;
        }
        if constexpr (requires { Traits::afterLoad(*entry); }) Traits::afterLoad(*entry);
    }
    auto object = Traits::Public::createObject();
    Storage::adopt(*Traits::Impl::getImpl(object.get()), std::move(entry));
    out = std::move(object);
    return eOk;
}

template <class Traits, class Storage>
HvResult loadAllDefinitions(HvArray<HvSmartPtr<typename Traits::Public>>& out) {
    beginCall();
    out = HvArray<HvSmartPtr<typename Traits::Public>>();
    std::vector<typename Storage::Entry> entries;
    {
        EngineGuard guard;
        if (Traits::getAll(entries) < 0) return eNotApplicable;
        if constexpr (requires { Traits::afterLoad(entries.front()); }) {
            for (auto& entry : entries) Traits::afterLoad(entry);
        }
    }
    HvArray<HvSmartPtr<typename Traits::Public>> objects;
    objects.reserve(entries.size());
    for (auto& entry : entries) {
        auto object = Traits::Public::createObject();
        Storage::adopt(*Traits::Impl::getImpl(object.get()), Storage::holderOf(std::move(entry)));
        objects.append(std::move(object));
    }
    out = std::move(objects);
    return eOk;
}

// Whether the engine's put of this kind is given the held record itself, so that what it adjusts shows also after a
// failure. Other kinds put a copy, and keep it on success.
template <class Traits>
constexpr bool putsHeldRecord() {
    if constexpr (requires { Traits::kPutsHeldRecord; }) {
        return Traits::kPutsHeldRecord;
    } else {
        return false;
    }
}

// The members common to the classes over fixed records.
template <class Traits>
class RecordDefinitionImpl : public HvDefinitionBaseImpl {
public:
    using Record = typename Traits::Record;
    using Public = typename Traits::Public;
    using Impl = typename Traits::Impl;
    static_assert(std::is_trivially_copyable_v<Record>);

    using HvDefinitionBaseImpl::HvDefinitionBaseImpl;

    void initialize(bool reset) override {
        if (!m_record) {
            m_record = ownedCopy(Record{});
        } else if (reset) {
            *m_record = Record{};
            dropAttached();
        }
    }

    // The engine's put may change what it writes (normal key, stamp, computed scales).
    HvResult update() override {
        if (!m_record) return eNotInitialized;
        EngineGuard guard;
        if constexpr (putsHeldRecord<Traits>()) {
            if (Traits::put(*m_record) < 0) return engineErrorToResult();
        } else {
            auto copy = ownedCopy(*m_record);
            if (Traits::put(*copy) < 0) return engineErrorToResult();
            m_record = std::move(copy);
        }
        return eOk;
    }

    HvResult remove() override {
        if (!m_record) return eNotInitialized;
        EngineGuard guard;
        if (Traits::remove(*m_record) != 0) return engineErrorToResult();
        return eOk;
    }

    DefinitionType getDefinitionType() const override { return Traits::kType; }

    HvResult getCode(HvString& code) const override { return getRequiredText(Traits::kKey, code); }
    // A distribution entry under a code of its own is a copy, which is the user's to change: it loses the protection.
    HvResult setCode(const HvString& code) override {
        if (!m_record) return eNotInitialized;
        const bool isOtherCode =
            !equalsNoCase(CS_strTrim(textOf(m_record.get()->*Traits::kKey)), CS_strTrim(narrowed(code)));
        const HvResult result = setText(Traits::kKey, code, &Public::isLegalCode);
        if (result == eOk && isOtherCode && m_record.get()->*Traits::kStamp == kDistributionStamp)
            m_record.get()->*Traits::kStamp = 0;
        return result;
    }
    HvResult getDescription(HvString& text) const override { return getText(Traits::kDescription, text); }
    HvResult setDescription(const HvString& text) override {
        return setText(Traits::kDescription, text, &Public::isLegalDescription);
    }
    HvResult getSource(HvString& text) const override { return getText(Traits::kSource, text); }
    HvResult setSource(const HvString& text) override { return setText(Traits::kSource, text, &Public::isLegalSource); }

    HvResult isProtected(bool& isProtected) const override {
        if (!m_record) return eNotInitialized;
        isProtected = m_record.get()->*Traits::kStamp == kDistributionStamp;
        return eOk;
    }
    HvResult setProtected(bool isProtected) override {
        if (!m_record) return eNotInitialized;
        m_record.get()->*Traits::kStamp = isProtected ? kDistributionStamp : 0;
        return eOk;
    }

    // A self-copy changes nothing.
    void copyFrom(const HvRxObject* other) override {
        const auto source = Public::cast(other);
        if (!source) throw HvError(eNotApplicable);
        const Impl* from = getImpl(source.get());
        if (from == this) return;
        setRecord(from->record());
        copyAttached(*from);
    }

    static Impl* getImpl(const Public* definition) {
        return static_cast<Impl*>(HvDefinitionBaseImpl::getImpl(definition));
    }

    // The held record, null when there is none.
    Record* record() const { return m_record.get(); }

    // A copy of the record, or zeros.
    void getRecord(Record& out) const { out = m_record ? *m_record : Record{}; }

    // Copies the record; null drops the one held. What is attached stays.
    void setRecord(const Record* in) {
        if (!in) {
            m_record.reset();
        } else if (m_record) {
            *m_record = *in;
        } else {
            m_record = ownedCopy(*in);
        }
    }

    // The EPSG code of the kinds whose public class gives it as a short: the stored word read as signed, so that a
    // code above 32767 comes back negative and goes in again unchanged.
    HvResult getEpsgCode(short& code) const {
        if (!m_record) return eNotInitialized;
        code = static_cast<short>(m_record->epsgCode);
        return eOk;
    }
    HvResult setEpsgCode(short code) {
        if (!m_record) return eNotInitialized;
        m_record->epsgCode = static_cast<std::uint16_t>(code);
        return eOk;
    }

    static HvResult load(const HvString& code, HvSmartPtr<Public>& out) {
        return loadDefinition<Traits, RecordDefinitionImpl>(code, out);
    }
    static HvResult loadAll(HvArray<HvSmartPtr<Public>>& out) {
        return loadAllDefinitions<Traits, RecordDefinitionImpl>(out);
    }

    // For loadDefinition and loadAllDefinitions.
    using Holder = Owned<Record>;
    using Entry = Record;
    static constexpr std::size_t kKeySize = sizeof(std::declval<Record>().*Traits::kKey);
    static Holder holderOf(Record&& record) { return ownedCopy(record); }
    static void adopt(Impl& impl, Holder record) { impl.m_record = std::move(record); }
    // A record that stays packed until the definition first reaches into it.
    static void adoptPacked(Impl& impl, PackedBytes record) { impl.m_record = std::move(record); }

protected:
    // What is attached to the record, dropped by initialize(true); and taken from another object by copyFrom.
    virtual void dropAttached() {}
    virtual void copyAttached(const Impl&) {}

    // Each helper gives eNotInitialized without a record, before anything else.
    template <std::size_t N>
    HvResult getText(char (Record::*field)[N], HvString& out) const {
        if (!m_record) return eNotInitialized;
        out = fieldText(m_record.get()->*field);
        return eOk;
    }

    // eNotApplicable when the field is empty.
    template <std::size_t N>
    HvResult getRequiredText(char (Record::*field)[N], HvString& out) const {
        if (!m_record) return eNotInitialized;
        out = fieldText(m_record.get()->*field);
        return out.empty() ? eNotApplicable : eOk;
    }

    // eInvalidInput unless `isLegal` accepts the text.
    template <std::size_t N>
    HvResult setText(char (Record::*field)[N], const HvString& text, bool (*isLegal)(const HvString&)) {
        if (!m_record) return eNotInitialized;
        if (!isLegal(text)) return refuse(eInvalidInput, kIllegalText);
        setField(m_record.get()->*field, narrowed(text));
        return eOk;
    }

    // A code of another entry: not empty, and fitting the field.
    template <std::size_t N>
    HvResult setKey(char (Record::*field)[N], const HvString& text) {
        return setText(field, text, &fitsNonEmpty<N>);
    }

    template <class Value>
    HvResult getValue(Value Record::*field, Value& out) const {
        if (!m_record) return eNotInitialized;
        out = m_record.get()->*field;
        return eOk;
    }

    template <class Value>
    HvResult setValue(Value Record::*field, Value value) {
        if (!m_record) return eNotInitialized;
        m_record.get()->*field = value;
        return eOk;
    }

    PackedRecord<Record> m_record;
};

}  // namespace Geodexa
