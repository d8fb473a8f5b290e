// The engine's error report. A function that fails posts a number and returns its own failure value, as a rule -1 or
// null. The report is kept for each thread, and keeps its content until the next post.
#pragma once

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

enum class Error : std::int32_t {
    None = 0,
    NullDefinition = 1,  // these two have no message
    NotUtm = 187,
#define ROW(name, number, argument, message) name = number,
#include <terravex/support/Errors.def>
#undef ROW
};

// The size of the engine's path and name buffers, terminator included.
constexpr std::size_t kMaxPath = 260;

extern thread_local constinit Error CS_lastErrorCode;
extern thread_local constinit char CS_lastErrorMessage[256];
extern thread_local constinit int CS_savedErrno;

// The arguments of the next message: a name, or a position in whole degrees.
extern thread_local constinit char CS_errorName[kMaxPath];
extern thread_local constinit std::int32_t CS_errorLongitude;
extern thread_local constinit std::int32_t CS_errorLatitude;

void CS_errorNameSet(std::string_view name);

// A value of 1000 degrees or more, or none at all, shows as 999.
void CS_errorPositionSet(double longitude, double latitude);

// Both return 1 when the number has a message of its own, else 0. They never fail and never allocate.
int CS_postError(Error code);
int CS_errorMessageFormat(char* buffer, std::size_t size, Error code);

void CS_lastErrorText(char* buffer, std::size_t size);

// The failure value of whatever returns it: -1 for a status, null for an owner.
struct Failure {
    operator int() const { return -1; }
    template <class Owner>
    requires std::is_class_v<Owner>
    operator Owner() const { return Owner(); }
};

// Post, for `return fail(...)`.
Failure fail(Error code);
Failure fail(Error code, std::string_view name);

// What the functions return that report their error in their result.
constexpr int negated(Error code) { return -static_cast<int>(code); }
inline int negatedLastError() { return negated(CS_lastErrorCode); }

// Runs `work`, turning exhausted memory into its error and the failure value.
template <class Work>
auto guardMemory(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return fail(Error::NoMemory);
    }
}

// What the check of a definition found, in the order of its tests.
class ErrorList {
public:
    void add(Error error) { m_errors.push_back(error); }

    // Adds the error unless the condition holds, and returns the condition.
    bool require(bool condition, Error error) {
        if (!condition) add(error);
        return condition;
    }

    const std::vector<Error>& errors() const { return m_errors; }
    bool empty() const { return m_errors.empty(); }

    // Posts the first errors under the definition's name.
    void post(std::string_view name, std::size_t most = SIZE_MAX) const;

private:
    std::vector<Error> m_errors;
};

// Leaves the error that the caller reported as it was, whatever is posted while it lives.
class ErrorKept {
public:
    ErrorKept() : m_code(CS_lastErrorCode) {
        std::memcpy(m_message, CS_lastErrorMessage, sizeof m_message);
        std::memcpy(m_name, CS_errorName, sizeof m_name);
    }
    ErrorKept(const ErrorKept&) = delete;
    ErrorKept& operator=(const ErrorKept&) = delete;
    ~ErrorKept() {
        CS_lastErrorCode = m_code;
        std::memcpy(CS_lastErrorMessage, m_message, sizeof m_message);
        std::memcpy(CS_errorName, m_name, sizeof m_name);
    }

private:
    Error m_code;
    char m_message[sizeof CS_lastErrorMessage];
    char m_name[sizeof CS_errorName];
};
