#include "module/Text.h"
#include "parameters/HvGridFileImpl.h"

namespace Geodexa {

HVRX_DEFINE_MEMBERS(HvGridFile, HvRxObject, HvGridFile);

HvGridFile::HvGridFile() : m_impl(std::make_unique<HvGridFileImpl>(this)) {}
HvGridFile::~HvGridFile() = default;

void HvGridFile::getFileName(HvString& path) const { path = fieldText(m_impl->entry().path); }

HvResult HvGridFile::setFileName(const HvString& path) {
    if (!fitsNonEmpty<sizeof GridFileEntry::path>(path)) return eInvalidInput;
    setField(m_impl->entry().path, narrowed(path));
    return eOk;
}

unsigned char HvGridFile::getFileFormat() const { return static_cast<unsigned char>(m_impl->entry().format); }
void HvGridFile::setFileFormat(unsigned char format) { m_impl->entry().format = static_cast<GridFormat>(format); }

bool HvGridFile::isInverseDirection() const {
    const char direction = m_impl->entry().direction;
    return direction == HvGridFileImpl::kInverse || direction == 'i';
}
void HvGridFile::setInverseDirection(bool inverse) {
    m_impl->entry().direction = inverse ? HvGridFileImpl::kInverse : HvGridFileImpl::kForward;
}

}  // namespace Geodexa
