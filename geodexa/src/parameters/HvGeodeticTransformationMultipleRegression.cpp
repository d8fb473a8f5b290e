#include "parameters/HvGeodeticTransformationParametersImpl.h"

namespace Geodexa {

namespace {

using Coefficients = double[RegressionBlock::kCoefficients];

HvResult readCoefficient(const Coefficients& coefficients, std::uint32_t index, double& value) {
    if (index >= RegressionBlock::kCoefficients) return eInvalidIndex;
    value = coefficients[index];
    return eOk;
}

HvResult writeCoefficient(Coefficients& coefficients, std::uint32_t index, double value) {
    if (index >= RegressionBlock::kCoefficients) return eInvalidIndex;
    coefficients[index] = value;
    return eOk;
}

}  // namespace

static_assert(HvGeodeticTransformationMultipleRegression::kCoefficientCount == RegressionBlock::kCoefficients);

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationMultipleRegression, HvGeodeticTransformationParameters,
                    HvGeodeticTransformationMultipleRegression);

HvGeodeticTransformationMultipleRegression::HvGeodeticTransformationMultipleRegression()
    : HvGeodeticTransformationParameters(std::make_unique<HvGeodeticTransformationMultipleRegressionImpl>(this)) {}

HvGeodeticTransformationMultipleRegressionImpl& HvGeodeticTransformationMultipleRegression::impl() const {
    return *HvGeodeticTransformationMultipleRegressionImpl::getImpl(this);
}

short HvGeodeticTransformationMultipleRegression::getMethodCode() const { return impl().m_method; }
void HvGeodeticTransformationMultipleRegression::setMethodCode(short code) { impl().m_method = code; }

double HvGeodeticTransformationMultipleRegression::getDeltaPhi() const { return impl().values().deltaPhi; }
void HvGeodeticTransformationMultipleRegression::setDeltaPhi(double value) { impl().values().deltaPhi = value; }
double HvGeodeticTransformationMultipleRegression::getDeltaLambda() const { return impl().values().deltaLambda; }
void HvGeodeticTransformationMultipleRegression::setDeltaLambda(double value) { impl().values().deltaLambda = value; }
double HvGeodeticTransformationMultipleRegression::getDeltaHeight() const { return impl().values().deltaHeight; }
void HvGeodeticTransformationMultipleRegression::setDeltaHeight(double value) { impl().values().deltaHeight = value; }

double HvGeodeticTransformationMultipleRegression::getPhiOffset() const { return impl().values().phiOffset; }
void HvGeodeticTransformationMultipleRegression::setPhiOffset(double degrees) { impl().values().phiOffset = degrees; }
double HvGeodeticTransformationMultipleRegression::getLambdaOffset() const { return impl().values().lambdaOffset; }
void HvGeodeticTransformationMultipleRegression::setLambdaOffset(double degrees) {
    impl().values().lambdaOffset = degrees;
}
double HvGeodeticTransformationMultipleRegression::getNormalizationScale() const {
    return impl().values().normalization;
}
void HvGeodeticTransformationMultipleRegression::setNormalizationScale(double scale) {
    impl().values().normalization = scale;
}

HvResult HvGeodeticTransformationMultipleRegression::getCoefficientPhi(std::uint32_t index, double& value) const {
    return readCoefficient(impl().values().phi, index, value);
}
HvResult HvGeodeticTransformationMultipleRegression::setCoefficientPhi(std::uint32_t index, double value) {
    return writeCoefficient(impl().values().phi, index, value);
}
HvResult HvGeodeticTransformationMultipleRegression::getCoefficientLambda(std::uint32_t index, double& value) const {
    return readCoefficient(impl().values().lambda, index, value);
}
HvResult HvGeodeticTransformationMultipleRegression::setCoefficientLambda(std::uint32_t index, double value) {
    return writeCoefficient(impl().values().lambda, index, value);
}
HvResult HvGeodeticTransformationMultipleRegression::getCoefficientHeight(std::uint32_t index, double& value) const {
    return readCoefficient(impl().values().height, index, value);
}
HvResult HvGeodeticTransformationMultipleRegression::setCoefficientHeight(std::uint32_t index, double value) {
    return writeCoefficient(impl().values().height, index, value);
}

double HvGeodeticTransformationMultipleRegression::getValidation() const { return impl().values().validation; }
void HvGeodeticTransformationMultipleRegression::setValidation(double limit) { impl().values().validation = limit; }
double HvGeodeticTransformationMultipleRegression::getTestPhi() const { return impl().values().testPhi; }
void HvGeodeticTransformationMultipleRegression::setTestPhi(double degrees) { impl().values().testPhi = degrees; }
double HvGeodeticTransformationMultipleRegression::getTestLambda() const { return impl().values().testLambda; }
void HvGeodeticTransformationMultipleRegression::setTestLambda(double degrees) { impl().values().testLambda = degrees; }

}  // namespace Geodexa
