#pragma once

#include <lustrine/package/HvMaterialUnzip.h>

#include <memory>
#include <vector>

namespace lustrine {

// A zip archive whose entries are unpacked one by one, below the root of a folder that records each file and folder.
//
// The entries together may unpack to no more than kUnpackedBase bytes and kUnpackedPerByte for each byte of the
// archive: entries that share their bytes, or that are packed very tightly, let a few kilobytes fill a disk.
class Archive {
public:
    static constexpr std::uint64_t kUnpackedBase = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kUnpackedPerByte = 64;

    // Lists the entries. Null for an archive that is damaged, or whose entries claim more bytes than it has.
    static std::unique_ptr<Archive> open(HvStreamBuf& package, const HvString& root, ExtractedFiles& files,
                                         HvArray<HvString>& folders);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The names of the entries that can be unpacked, in their plain order: not those of folders, nor those that climb
    // out of the root. A ':' in a name reads as '_'. Two entries of one name are one, the first.
    const std::vector<const HvString*>& names() const { return m_names; }

    // Unpacks the entry of that name, once, and gives the name of its file relative to the root. Empty for a name that
    // is not listed. Throws HvError: with "Unzip error" and eReadFailed for an entry that cannot be read or written,
    // "CRC of unzip file do not match", or "Unpacked package too large" past the limit.
    HvString unpack(const HvString& name);

    // Unpacks every entry in the order of the archive, folders too. False when one cannot be read or written; throws
    // as unpack does for the others.
    bool unpackAll(HvMaterialUnzip::CompressionLevels& level);

    // The size of the files that all entries declare, up to the limit.
    std::uint64_t declaredSize() const { return std::min(m_declared, m_unpackable); }

    // Whether the archive closes without an error.
    bool close();

private:
    struct Entry;

    Archive(void* zip, std::uint64_t packageLength, const HvString& root, ExtractedFiles& files,
            HvArray<HvString>& folders);

    bool list();
    bool unpack(Entry& entry, HvMaterialUnzip::CompressionLevels& level);
    bool store(const HvString& name, std::uint64_t size);
    void makeFolders(std::wstring_view name);
    bool copyTo(HvStreamBuf& file, std::uint64_t size);

    void* m_zip;
    std::uint64_t m_unclaimed;
    std::uint64_t m_unpackable;
    std::uint64_t m_declared = 0;
    HvString m_root;
    ExtractedFiles& m_files;
    HvArray<HvString>& m_folders;
    std::vector<Entry> m_entries;              // in the order of the archive
    std::map<HvString, std::size_t> m_byName;  // the first entry of each name that can be unpacked
    std::vector<const HvString*> m_names;
    std::vector<char> m_piece;  // also holds the longest name with its terminator
};

}  // namespace lustrine
