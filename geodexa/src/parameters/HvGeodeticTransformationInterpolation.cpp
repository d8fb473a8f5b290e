#include <algorithm>

#include "module/Text.h"
#include "parameters/HvGeodeticTransformationParametersImpl.h"
#include "parameters/HvGridFileImpl.h"

namespace Geodexa {

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationInterpolation, HvGeodeticTransformationParameters,
                    HvGeodeticTransformationInterpolation);

HvGeodeticTransformationInterpolation::HvGeodeticTransformationInterpolation()
    : HvGeodeticTransformationParameters(std::make_unique<HvGeodeticTransformationInterpolationImpl>(this)) {}

HvGeodeticTransformationInterpolationImpl& HvGeodeticTransformationInterpolation::impl() const {
    return *HvGeodeticTransformationInterpolationImpl::getImpl(this);
}

void HvGeodeticTransformationInterpolation::getGridFiles(HvArray<HvSmartPtr<HvGridFile>>& files) const {
    const GridBlock& grid = impl().grid();
    const int count = std::clamp<int>(grid.fileCount, 0, GridBlock::kMaxFiles);
    files.clear();
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        HvSmartPtr<HvGridFile> file = HvGridFile::createObject();
        HvGridFileImpl::getImpl(file)->loadFromRecord(grid.files[i]);
        files.append(std::move(file));
    }
}

HvResult HvGeodeticTransformationInterpolation::setGridFiles(const HvArray<HvSmartPtr<HvGridFile>>& files) {
    if (files.size() > GridBlock::kMaxFiles) return eInvalidInput;
    if (std::ranges::any_of(files, [](const HvSmartPtr<HvGridFile>& file) { return !file; })) return eInvalidInput;
    GridBlock& grid = impl().grid();
    grid.fileCount = static_cast<std::int16_t>(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) HvGridFileImpl::getImpl(files[i])->storeToRecord(grid.files[i]);
    return eOk;
}

void HvGeodeticTransformationInterpolation::getFallback(HvString& name) const {
    name = fieldText(impl().grid().fallback);
}

HvResult HvGeodeticTransformationInterpolation::setFallback(const HvString& name) {
    if (!isLegalFallback(name)) return eInvalidInput;
    setField(impl().grid().fallback, narrowed(name));
    return eOk;
}

bool HvGeodeticTransformationInterpolation::isLegalFallback(const HvString& name) {
    return fitsNonEmpty<sizeof GridBlock::fallback>(name);
}

}  // namespace Geodexa
