#include "module/EngineLock.h"

#include <geodexa/EngineMessage.h>
#include <terravex/datum/DatumConversion.h>
#include <terravex/support/Error.h>

#include <algorithm>
#include <utility>

namespace Geodexa {
namespace {

// The engine's errors that have a result of their own; every other number, 0 included, gives eNotApplicable.
constexpr std::pair<Error, HvResult> kResults[] = {
    {Error::CsNotFound, eKeyNotFound},        {Error::DatumNotFound, eKeyNotFound},
    {Error::EllipsoidNotFound, eKeyNotFound}, {Error::PathNotFound, eKeyNotFound},
    {Error::GxNotFound, eKeyNotFound},        {Error::CategoryNotFound, eKeyNotFound},
    {Error::NoMemory, eOutOfMemory},          {Error::InvalidKeyName, eInvalidInput},
    {Error::Argument1, eInvalidInput},        {Error::Argument2, eInvalidInput},
    {Error::Argument3, eInvalidInput},        {Error::Argument4, eInvalidInput},
    {Error::Argument5, eInvalidInput},        {Error::CategoryLacksName, eInvalidInput},
    {Error::CsProtected, eProtected},         {Error::DatumProtected, eProtected},
    {Error::EllipsoidProtected, eProtected},  {Error::UserCsProtected, eProtected},
    {Error::UserDatumProtected, eProtected},  {Error::UserEllipsoidProtected, eProtected},
    {Error::PathProtected, eProtected},       {Error::GxProtected, eProtected},
    {Error::UserGxProtected, eProtected},     {Error::CategoryProtected, eProtected},
    {Error::CategoryHasName, eDuplicateName},
};

// Geodexa's own reason for the thread's last refusal, null when the engine's error tells why.
thread_local constinit const char* t_refusal = nullptr;

}  // namespace

std::recursive_mutex& engineLock() { return CS_engineLock(); }

EngineGuard::EngineGuard() : m_lock(engineLock()) {
    CS_lastErrorCode = Error::None;
    t_refusal = nullptr;
}

HvResult engineErrorToResult() {
    const Error code = CS_lastErrorCode;
    const auto* row =
        std::find_if(std::begin(kResults), std::end(kResults), [&](const auto& r) { return r.first == code; });
    return row == std::end(kResults) ? eNotApplicable : row->second;
}

void beginCall() {
    CS_lastErrorCode = Error::None;
    t_refusal = nullptr;
}

HvResult refuse(HvResult result, const char* reason) {
    CS_lastErrorCode = Error::None;
    t_refusal = reason;
    return result;
}

HvResult refuse(HvResult result, std::string reason) {
    thread_local std::string kept;
    kept = std::move(reason);
    return refuse(result, kept.c_str());
}

// The engine's error state is the thread's own, so its message is posted and read without the lock.
HvResult refuse(HvResult result, Error error, std::string_view name) {
    t_refusal = nullptr;
    fail(error, name);
    return result;
}

HvString getEngineMessage() {
    if (t_refusal) return HvString::fromUtf8(t_refusal);
    return CS_lastErrorCode == Error::None ? HvString() : HvString::fromUtf8(CS_lastErrorMessage);
}

}  // namespace Geodexa
