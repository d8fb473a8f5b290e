// How the readers of grid files give up: they throw inside, and their entry point posts the error.
#pragma once

#include <terravex/support/Error.h>

#include <new>
#include <string>
#include <string_view>

struct GridFailure {
    Error error;
    std::string name = {};  // what the message names; empty for the file that is being read

    void post(std::string_view path) const { fail(error, name.empty() ? path : name); }
};

// A file that breaks a rule of its format is corrupt.
inline void requireValid(bool condition) {
    if (!condition) throw GridFailure{Error::CorruptFile};
}

// What `read` returns; or, when it gives up or memory runs out, an empty result with the error posted.
template <class Read>
auto readOrPost(std::string_view path, Read read) -> decltype(read()) {
    try {
        return read();
    } catch (const GridFailure& failure) {
        failure.post(path);
    } catch (const std::bad_alloc&) {
        CS_postError(Error::NoMemory);
    }
    return {};
}
