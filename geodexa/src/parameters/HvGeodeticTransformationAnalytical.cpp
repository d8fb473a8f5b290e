#include "parameters/HvGeodeticTransformationParametersImpl.h"

namespace Geodexa {

HVRX_DEFINE_MEMBERS(HvGeodeticTransformationAnalytical, HvGeodeticTransformationParameters,
                    HvGeodeticTransformationAnalytical);

HvGeodeticTransformationAnalytical::HvGeodeticTransformationAnalytical()
    : HvGeodeticTransformationParameters(std::make_unique<HvGeodeticTransformationAnalyticalImpl>(this)) {}

HvGeodeticTransformationAnalyticalImpl& HvGeodeticTransformationAnalytical::impl() const {
    return *HvGeodeticTransformationAnalyticalImpl::getImpl(this);
}

short HvGeodeticTransformationAnalytical::getMethodCode() const { return impl().m_method; }
void HvGeodeticTransformationAnalytical::setMethodCode(short code) { impl().m_method = code; }

double HvGeodeticTransformationAnalytical::getDeltaX() const { return impl().values().shift.delta[0]; }
void HvGeodeticTransformationAnalytical::setDeltaX(double metres) { impl().values().shift.delta[0] = metres; }
double HvGeodeticTransformationAnalytical::getDeltaY() const { return impl().values().shift.delta[1]; }
void HvGeodeticTransformationAnalytical::setDeltaY(double metres) { impl().values().shift.delta[1] = metres; }
double HvGeodeticTransformationAnalytical::getDeltaZ() const { return impl().values().shift.delta[2]; }
void HvGeodeticTransformationAnalytical::setDeltaZ(double metres) { impl().values().shift.delta[2] = metres; }

double HvGeodeticTransformationAnalytical::getRotateX() const { return impl().values().shift.rotation[0]; }
void HvGeodeticTransformationAnalytical::setRotateX(double arcSeconds) {
    impl().values().shift.rotation[0] = arcSeconds;
}
double HvGeodeticTransformationAnalytical::getRotateY() const { return impl().values().shift.rotation[1]; }
void HvGeodeticTransformationAnalytical::setRotateY(double arcSeconds) {
    impl().values().shift.rotation[1] = arcSeconds;
}
double HvGeodeticTransformationAnalytical::getRotateZ() const { return impl().values().shift.rotation[2]; }
void HvGeodeticTransformationAnalytical::setRotateZ(double arcSeconds) {
    impl().values().shift.rotation[2] = arcSeconds;
}

double HvGeodeticTransformationAnalytical::getScale() const { return impl().values().shift.scale; }
void HvGeodeticTransformationAnalytical::setScale(double partsPerMillion) {
    impl().values().shift.scale = partsPerMillion;
}

double HvGeodeticTransformationAnalytical::getTranslateX() const { return impl().values().rotationPoint[0]; }
void HvGeodeticTransformationAnalytical::setTranslateX(double metres) { impl().values().rotationPoint[0] = metres; }
double HvGeodeticTransformationAnalytical::getTranslateY() const { return impl().values().rotationPoint[1]; }
void HvGeodeticTransformationAnalytical::setTranslateY(double metres) { impl().values().rotationPoint[1] = metres; }
double HvGeodeticTransformationAnalytical::getTranslateZ() const { return impl().values().rotationPoint[2]; }
void HvGeodeticTransformationAnalytical::setTranslateZ(double metres) { impl().values().rotationPoint[2] = metres; }

}  // namespace Geodexa
