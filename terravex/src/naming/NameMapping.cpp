/*
 * Holds the process's one name mapper and converts names and numbers between flavours through it.
 * The first lookup loads it, from the image beside the CSV text when that still fits the text,
 * otherwise from the text itself. A conversion finds the generic id of the source name or number
 * and then asks for that id in the target flavour; a type that stands for two stored types is
 * tried as each in turn. The narrow forms widen the names they are given and turn names they
 * return back into UTF-8.
 */
#include <common/Format.h>
#include <common/Utf8.h>
#include <terravex/dictionary/Directories.h>
#include <terravex/naming/CsvStatus.h>
#include <terravex/naming/DefaultFlavour.h>
#include <terravex/support/Error.h>
#include <terravex/support/FileSeal.h>
#include <terravex/support/Files.h>
#include <terravex/support/Text.h>

#include <unistd.h>

#include <cstring>
#include <utility>

namespace {

constexpr char kFileName[] = "NameMapper.csv";
constexpr std::size_t kMaxNameLength = 255;

// A value whose destructor never runs: the process's mapper outlives the end of the process, where freeing its tens of
// thousands of entries one by one would be work for nothing, the system taking back the memory whole.
template <class Value>
class Unfreed {
public:
    // A union member is neither built nor destroyed on its own, so the constructor has to start
    // m_value by hand.
    Unfreed() : m_value() {}
    Unfreed(const Unfreed&) = delete;
    Unfreed& operator=(const Unfreed&) = delete;
    ~Unfreed() {}  // leaves the value as it is
    Value& operator*() { return m_value; }
    Value* operator->() { return &m_value; }

private:
    union {
        Value m_value;
    };
};

// Only the end of the process leaves the mapper unfreed; NameMapperLoad(true) still deletes it.
Unfreed<std::unique_ptr<TcsNameMapper>> g_mapper;
NameFlavour g_defaultFlavour = NameFlavour::Native;

// The image beside a mapper's text: a header, then what TcsNameMapper::image gives.
struct ImageHeader {
    std::uint32_t magic;
    std::uint32_t reserved;
    FileStamp text;          // as it was when the image was made of it
    std::uint64_t checksum;  // of what follows the header
};
static_assert(sizeof(ImageHeader) == 40);

// The header is written as raw memory, so on a machine of the other byte order the number reads
// differently and the image is refused.
constexpr std::uint32_t kImageMagic = 0x47414d49;  // "IMAG" in a little-endian file

std::string imagePath(const std::string& textPath) { return textPath + ".image"; }

// The mapper from the image beside the text, when that was made of the text as it now stands and is whole; else null.
std::unique_ptr<TcsNameMapper> fromImage(const std::string& textPath) {
    const std::optional<FileStamp> stamp = CS_fileStamp(textPath);
    const std::optional<std::string> image = stamp ? readWholeFile(imagePath(textPath)) : std::nullopt;
    ImageHeader header;
    if (!image || image->size() < sizeof header) return nullptr;
    std::memcpy(&header, image->data(), sizeof header);
    const std::string_view body = std::string_view(*image).substr(sizeof header);
    if (header.magic != kImageMagic || !CS_isStampOf(header.text, *stamp) || header.checksum != CS_checksum(body))
        return nullptr;
    auto mapper = std::make_unique<TcsNameMapper>();
    return mapper->loadImage(body) ? std::move(mapper) : nullptr;
}

std::unique_ptr<TcsNameMapper> loadMapper() {
    const std::string directory = CS_dictionaryDirGet();
    if (directory.empty()) return nullptr;
    const std::string path = directory + kFileName;
    if (!openRegularFile(path, "rb")) return fail(Error::MapperOpen, path);
    {
        const ErrorKept kept;
        // An image that is missing, outdated or damaged is no error; the text below is then read
        // instead.
        if (std::unique_ptr<TcsNameMapper> mapper = fromImage(path)) return mapper;
    }
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) return fail(Error::InputOutput);
    if (text->empty()) return nullptr;
    auto mapper = std::make_unique<TcsNameMapper>();
    CsvStatus status;
    if (mapper->loadCsvText(text->data(), text->size(), status) == CsvStatusCode::Ok) return mapper;
    // Gives the file and the line that failed, such as NameMapper.csv [12], where a run of line
    // breaks counts as one.
    return fail(Error::MapperFormat,
                common::format("%s [%lu]", kFileName, static_cast<unsigned long>(status.lineNumber())));
}

const TcsNameMapper* requireMapper() {
    // A load that failed leaves no mapper behind, so each lookup tries again, and posts the error
    // again while the cause lasts.
    const TcsNameMapper* mapper = NameMapperLoad();
    if (!mapper) CS_postError(Error::MapperNotInitialized);
    return mapper;
}

// The stored types that a type stands for. The second may be None.
std::pair<NameType, NameType> storedTypes(NameType type) {
    // The order settles which one wins: a name known both as a linear and as an angular unit is
    // taken as linear.
    if (type == NameType::AnyUnit) return {NameType::LinearUnit, NameType::AngularUnit};
    if (type == NameType::AnySystem) return {NameType::ProjectedSystem, NameType::GeographicSystem};
    return {type, NameType::None};
}

// An object that the mapper knows, or none.
class Object {
public:
    Object(NameType type, NameFlavour flavour, std::wstring_view name) {
        // The search reads m_type when it is called, not when it is made, so find can run it again
        // for the second stored type.
        find(type, [&] { return m_mapper->genericIdOfName(m_type, flavour, name); });
    }

    Object(NameType type, NameFlavour flavour, std::uint32_t number) {
        find(type, [&] { return m_mapper->genericIdOfNumber(m_type, flavour, number); });
    }

    std::uint32_t numberIn(NameFlavour flavour) const {
        // Without a mapper, find leaves m_id as it was built, so this test also keeps a null
        // m_mapper from being used.
        return m_id.isKnown() ? m_mapper->numberOfGenericId(m_type, flavour, m_id) : kNumberNotFound;
    }

    const wchar_t* nameIn(NameFlavour flavour) const {
        return m_id.isKnown() ? m_mapper->nameOfGenericId(m_type, flavour, m_id) : nullptr;
    }

private:
    template <class Search>
    void find(NameType type, Search search) {
        if (!m_mapper) return;
        const auto [first, second] = storedTypes(type);
        // m_type ends as the stored type under which the id was found, and numberIn and nameIn
        // need that one, not the type the caller gave.
        m_type = first;
        m_id = search();
        if (m_id.isKnown() || second == NameType::None) return;
        m_type = second;
        m_id = search();
    }

    const TcsNameMapper* m_mapper = requireMapper();
    NameType m_type = NameType::None;
    GenericIdValue m_id;
};

// `nth` is the mapper's nthNumber or nthName. The count runs on from the first stored type into the second.
template <class Result, class Nth>
Result enumerate(NameType type, NameFlavour flavour, std::uint32_t index, Result notFound, Nth nth) {
    const TcsNameMapper* mapper = requireMapper();
    if (!mapper) return notFound;
    const auto [first, second] = storedTypes(type);
    std::uint32_t count = 0;
    // If the first stored type has 3 and the index is 4, count comes back as 3 and the second type
    // is asked for index 1.
    const Result result = (mapper->*nth)(first, flavour, index, &count);
    return result != notFound || second == NameType::None ? result
                                                          : (mapper->*nth)(second, flavour, index - count, nullptr);
}

std::wstring wideName(std::string_view name) {
    std::wstring wide = common::widen(name);
    // A longer name is not refused but looked up by its first 255 wide characters.
    if (wide.size() > kMaxNameLength) wide.resize(kMaxNameLength);
    return wide;
}

std::optional<std::string> narrowName(const wchar_t* name) {
    return name && *name != 0 ? std::optional(common::narrow(name)) : std::nullopt;
}

template <class Find>
NameCopyResult copyName(char* buffer, std::size_t size, Find find) {
    // A buffer without room ends the call before find runs, so nothing is looked up and no error
    // is posted.
    if (!buffer || size == 0) return kNameNotFound;
    const wchar_t* name = find();
    CS_strCopyBounded(buffer, narrowName(name).value_or(""), size);
    // The result tells what the buffer cannot, as that holds an empty string both for no name and
    // for an empty one. A name cut short to fit still counts as copied.
    return !name ? kNameNotFound : *name == 0 ? kNameEmpty : kNameCopied;
}

}  // namespace

bool NameMapperWriteImage(const std::string& textPath) {
    const ErrorKept kept;
    // The old image goes first, so that a failure further down leaves none rather than an outdated
    // one.
    unlink(imagePath(textPath).c_str());
    // Taken before the text is read: if the text changes in between, the image carries the older
    // stamp and fromImage turns it down.
    const std::optional<FileStamp> stamp = CS_fileStamp(textPath);
    const std::optional<std::string> text = stamp ? readWholeFile(textPath) : std::nullopt;
    // An empty text loads no mapper, which no image may stand for.
    if (!text || text->empty()) return false;
    return guardMemory([&] {
        TcsNameMapper mapper;
        CsvStatus status;
        if (mapper.loadCsvText(text->data(), text->size(), status) != CsvStatusCode::Ok) return false;
        const std::optional<std::string> image = mapper.image();
        if (!image) return false;
        ImageHeader header{kImageMagic, 0, *stamp, CS_checksum(*image)};
        std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
        bytes += *image;
        return rewriteFile(imagePath(textPath), bytes) == 0;
    });
}

// Returns null after a release; the next call without one loads the mapper afresh.
TcsNameMapper* NameMapperLoad(bool release) {
    if (release) {
        g_mapper->reset();
    } else if (!*g_mapper) {
        *g_mapper = guardMemory(loadMapper);
    }
    return g_mapper->get();
}

NameFlavour NameMapperSetDefaultFlavour(NameFlavour flavour) {
    // None only asks: it returns the current flavour and leaves it. Another flavour takes its
    // place, and the former one is returned, so that a caller can put it back.
    return flavour == NameFlavour::None ? g_defaultFlavour : std::exchange(g_defaultFlavour, flavour);
}

std::uint32_t NameMapperNumberToNumber(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number) {
    return Object(type, source, number).numberIn(target);
}

std::uint32_t NameMapperNameToNumber(NameType type, NameFlavour target, NameFlavour source, std::wstring_view name) {
    return Object(type, source, name).numberIn(target);
}

std::uint32_t NameMapperNameToNumberNarrow(NameType type, NameFlavour target, NameFlavour source,
                                           std::string_view name) {
    return NameMapperNameToNumber(type, target, source, wideName(name));
}

const wchar_t* NameMapperNameToName(NameType type, NameFlavour target, NameFlavour source, std::wstring_view name) {
    return Object(type, source, name).nameIn(target);
}

const wchar_t* NameMapperNumberToName(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number) {
    return Object(type, source, number).nameIn(target);
}

std::optional<std::string> mappedName(NameType type, NameFlavour target, NameFlavour source, std::string_view name) {
    return narrowName(NameMapperNameToName(type, target, source, wideName(name)));
}

std::optional<std::string> mappedName(NameType type, NameFlavour target, NameFlavour source, std::uint32_t number) {
    return narrowName(NameMapperNumberToName(type, target, source, number));
}

NameCopyResult NameMapperNameToNameNarrow(NameType type, char* buffer, std::size_t size, NameFlavour target,
                                          NameFlavour source, std::string_view name) {
    return copyName(buffer, size, [&] { return NameMapperNameToName(type, target, source, wideName(name)); });
}

NameCopyResult NameMapperNumberToNameNarrow(NameType type, char* buffer, std::size_t size, NameFlavour target,
                                            NameFlavour source, std::uint32_t number) {
    return copyName(buffer, size, [&] { return NameMapperNumberToName(type, target, source, number); });
}

std::uint32_t NameMapperNumberAt(NameType type, NameFlavour flavour, std::uint32_t index) {
    return enumerate(type, flavour, index, kNumberNotFound, &TcsNameMapper::nthNumber);
}

const wchar_t* NameMapperNameAt(NameType type, NameFlavour flavour, std::uint32_t index) {
    // The result type is spelled out because nullptr alone would make it std::nullptr_t.
    return enumerate<const wchar_t*>(type, flavour, index, nullptr, &TcsNameMapper::nthName);
}

NameCopyResult NameMapperNameAtNarrow(char* buffer, std::size_t size, NameType type, NameFlavour flavour,
                                      std::uint32_t index) {
    return copyName(buffer, size, [&] { return NameMapperNameAt(type, flavour, index); });
}

FlavourSet NameMapperFlavourSet(NameType type, std::wstring_view name) {
    const TcsNameMapper* mapper = requireMapper();
    FlavourSet flavours = 0;
    for (NameFlavour flavour = kFirstFlavour; mapper && flavour != NameFlavour::Unknown;
         flavour = nextFlavour(flavour)) {
        if (mapper->genericIdOfName(type, flavour, name).isKnown()) flavours |= flavourBit(flavour);
    }
    return flavours;
}

FlavourSet NameMapperFlavourSetNarrow(NameType type, std::string_view name) {
    return NameMapperFlavourSet(type, wideName(name));
}

const char* NameMapperEpsgToName(std::uint32_t epsgNumber) {
    // Each thread has its own buffer, and the next call on the same thread overwrites the name
    // returned before.
    thread_local char name[kMaxNameLength + 1];
    // AnySystem stands for two, so the order is projected, geographic, vertical. A name found but
    // empty moves the search on like one not found.
    for (const NameType type : {NameType::AnySystem, NameType::VerticalSystem}) {
        if (NameMapperNumberToNameNarrow(type, name, sizeof name, NameFlavour::Native, NameFlavour::Epsg, epsgNumber) ==
            kNameCopied)
            return name;
    }
    return nullptr;
}

std::uint32_t NameMapperNameToEpsg(std::string_view name) {
    for (const NameType type : {NameType::AnySystem, NameType::VerticalSystem}) {
        const std::uint32_t number = NameMapperNameToNumberNarrow(type, NameFlavour::Epsg, NameFlavour::Native, name);
        if (number != kNumberNotFound) return number;
    }
    // Not found is reported as 0 here, whatever the value of kNumberNotFound.
    return 0;
}
