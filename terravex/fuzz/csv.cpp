// Any bytes as a CSV file, as the name mapper's file and as the image of a mapper.
#include <common/Utf8.h>
#include <terravex/naming/CsvFile.h>
#include <terravex/naming/NameMapper.h>

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CsvStatus status;
    std::wostringstream written;
    for (const wchar_t* delimiters : {L"", L";'\\#"}) {
        TcsCsvFileBase file(true, 2, 11, delimiters);
        std::wistringstream stream(common::widen(bytes));
        file.readFromStream(stream, true, status);
        file.sortRecords(CsvRecordLess(0, 1));
        file.setKeyField(1, status);
        file.writeToStream(written, true, status);
        status.reportText();
    }
    TcsNameMapper mapper;
    mapper.loadCsvText(bytes.data(), bytes.size(), status);
    mapper.renameEntryByNumber(NameType::Datum, NameFlavour::Epsg, 1, L"renamed");
    mapper.storeCsvText(written, true);

    // The mapper comes back from its image as it was; other bytes are no image, and the mapper stays as it was.
    const std::optional<std::string> image = mapper.image();
    TcsNameMapper copy, other;
    if (image && (!copy.loadImage(*image) || copy.image() != image)) std::abort();
    std::wostringstream before, after;
    other.storeCsvText(before, true);
    if (!other.loadImage(bytes)) {
        other.storeCsvText(after, true);
        if (after.str() != before.str()) std::abort();
    }
    return 0;
}
