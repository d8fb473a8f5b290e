#pragma once

#include <lustrine/package/AssetTableOfContentsReader.h>
#include <lustrine/package/RawValues.h>
#include <root/HvResult.h>

// Reads a section file: 16 bytes of header, then blocks of 136 bytes, of which a run makes one section. The values in
// a section have neither names nor types; a derived class knows from a schema what comes next.
//
// Reading past the end of a section throws HvError with eEndOfData.
class DataReader {
public:
    virtual ~DataReader() = default;

    // Opens the file without loading a section. Gives eAlreadyOpen, eFileNotFound, eFileTooShort or eBadFileHeader.
    HvResult init(const HvString& path);
    bool isInit() const { return m_file != nullptr; }

    // Loads the next section; false when there is none. A block of an impossible length throws eBadFileHeader.
    bool nextSection();
    bool hasSection() const { return m_position != kNoPosition; }

    // The index of the current section's first block, by which the table of contents names it; -1 without a section.
    std::int64_t posRation() const { return m_position; }

    bool isEof() const { return !hasSection() && (!m_file || m_file->isEof()); }
    bool isEndOfSecion() const { return m_section.isEof(); }

    // Subnormal, infinite and NaN values read as 0.
    virtual double rdDouble();
    virtual bool isAllowMultipleValues() const { return false; }
    virtual ConnectedAssetsEnum allowConnectedAssets() const = 0;
    virtual UnitEnum unit() const = 0;

    HvString rdString();
    std::string_view rdBytes() { return m_section.rdBytes(); }  // of a string, unconverted, until the next read
    HvArray<HvString> rdStringArray();
    HvArray<HvString> rdTextureURI();
    HvArray<HvString> rdReference();
    bool rdBoolean();
    std::int32_t rdInteger32() { return m_section.rdInt32(); }
    std::int64_t rdInteger64() { return m_section.rdInt64(); }
    double rdDistance() { return rdDouble(); }
    HvArray<double> rdColor() { return {rdDouble(), rdDouble(), rdDouble(), rdDouble()}; }
    HvArray<double> rdDoubleArray() { return {rdDouble(), rdDouble(), rdDouble()}; }

protected:
    using Section = AssetTableOfContentsReader::BinReaderBase;

    DataReader() : DataReader(Section(HvMemoryStream::createNew())) {}

    // Goes on reading a section that another reader has loaded.
    explicit DataReader(Section loaded) : m_section(std::move(loaded)) {}
    static const Section& section(const DataReader& reader) { return reader.m_section; }

    HvArray<HvString> rdConnectedAssets(bool read);

    // One value, and the names connected to it. False, with nothing read, for a type that has no values.
    bool readBinData(XmlVariableTypeEnum type, HvVariant& value, HvArray<HvString>& connected);

    // All values of one property, and the names connected to the last.
    HvArray<HvVariant> rdValues(XmlVariableTypeEnum type, HvArray<HvString>& connected);

private:
    static constexpr std::int64_t kNoPosition = -1;

    // The bytes of the current section, in a buffer that the next section reuses.
    std::string_view readChain();

    std::int64_t m_position = kNoPosition;
    std::int64_t m_nextBlock = 0;
    HvStreamBufPtr m_file;
    Section m_section;
    std::string m_chain;
};
