// The storage of the parameter classes and of the path element: a copy of the first `Size` bytes of an engine record,
// all zero until it is loaded. Neither direction tests anything.
#pragma once

#include <cstring>
#include <type_traits>

namespace Geodexa {

template <class Record, std::size_t Size = sizeof(Record)>
class RecordCopy {
    static_assert(std::is_trivially_copyable_v<Record> && Size <= sizeof(Record));

public:
    void loadFromRecord(const Record& record) { std::memcpy(&m_record, &record, Size); }
    void storeToRecord(Record& record) const { std::memcpy(&record, &m_record, Size); }

protected:
    Record m_record{};
};

}  // namespace Geodexa
