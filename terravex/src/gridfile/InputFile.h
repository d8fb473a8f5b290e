// Bounded reading of grid files. Failures are thrown as GridFailure.
#pragma once

#include <terravex/support/Files.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gridfile/GridFailure.h"

// A regular file, read by position: threads may share it.
class InputFile {
public:
    // Finds the file without regard to case. Throws GridFileOpen.
    explicit InputFile(const std::string& path);
    // The file at a path that foundOnDisk has given, which is not looked for again. Throws GridFileOpen.
    static InputFile asFound(const std::string& found) { return InputFile(found, found); }
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::uint64_t size() const { return m_identity.size; }
    FileIdentity identity() const { return m_identity; }

    // The identity of the open file as it stands now: another than identity() once it has been written. Throws
    // InputOutput.
    FileIdentity currentIdentity() const;

    // False when the system cannot deliver all the bytes.
    bool tryRead(std::uint64_t offset, void* out, std::size_t byteCount) const;

    // The values as they are stored. Throws CorruptFile, before allocating, when the file ends first, and InputOutput.
    template <class Value>
    std::vector<Value> readArray(std::uint64_t offset, std::uint64_t count) const {
        requireValid(offset <= size() && count <= (size() - offset) / sizeof(Value));
        std::vector<Value> values(count);
        readInto(offset, values.data(), count * sizeof(Value));
        return values;
    }

    std::string readBytes(std::uint64_t offset, std::uint64_t count) const;
    std::string readAll() const { return readBytes(0, size()); }

    // Throws CorruptFile when the file ends first, and InputOutput.
    void readInto(std::uint64_t offset, void* out, std::size_t byteCount) const;

private:
    friend std::optional<std::string> peekFile(const std::string& path, std::uint64_t count);

    // Names the path in a failure.
    InputFile(const std::string& path, const std::optional<std::string>& found);

    int m_descriptor;
    FileIdentity m_identity;
};

// The first bytes of a file, fewer when it is shorter; nothing when it cannot be read. Posts no error.
std::optional<std::string> peekFile(const std::string& path, std::uint64_t count);

// While one lives on a thread, the file that peekFile read last stays open for the InputFile that opens it next, as a
// set-up checks a grid file and then reads it: the file is looked for again, but not opened again. The outermost one
// closes what no reader took.
class PeekedFileKeeper {
public:
    PeekedFileKeeper();
    ~PeekedFileKeeper();
    PeekedFileKeeper(const PeekedFileKeeper&) = delete;
    PeekedFileKeeper& operator=(const PeekedFileKeeper&) = delete;

private:
    bool m_isOutermost;
};

inline bool isReadable(const std::string& path) { return peekFile(path, 0).has_value(); }

static_assert(std::endian::native == std::endian::little, "grid files are read without conversion");

template <class Number>
Number byteReversed(Number value) {
    auto bytes = std::bit_cast<std::array<char, sizeof(Number)>>(value);
    std::ranges::reverse(bytes);
    return std::bit_cast<Number>(bytes);
}

// A number of a header that may be in the other byte order.
template <class Number>
Number numberAt(std::string_view bytes, std::size_t offset, bool reversed) {
    const auto value = numberAt<Number>(bytes, offset);
    return reversed ? byteReversed(value) : value;
}
