// The parameters of a polynomial transformation (method codes 0x5001 multiple regression, 0x5002 general polynomial).
//
// The latitude and longitude in degrees are offset, then multiplied by the normalisation scale, giving u and v; the
// polynomials apply while both lie within the validation limit. Coefficient k = 10 p + q multiplies u^p v^q. The phi
// and lambda coefficients give arc seconds, the height coefficients metres. The engine uses indices 0 to 99; 100 to 104
// are stored like the others.
//
// The named members describe the 0x5001 layout. A 0x5002 definition keeps its own layout in the same bytes, which get
// and set carry unchanged, but these members then mean nothing.
#pragma once

#include <geodexa/HvGeodeticTransformationParameters.h>

#include <cstdint>

namespace Geodexa {

class HvGeodeticTransformationMultipleRegressionImpl;

class GEODEXA_EXPORT HvGeodeticTransformationMultipleRegression : public HvGeodeticTransformationParameters {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationMultipleRegression);

    static constexpr std::uint32_t kCoefficientCount = 105;

    short getMethodCode() const;
    void setMethodCode(short code);

    double getDeltaPhi() const;
    void setDeltaPhi(double value);
    double getDeltaLambda() const;
    void setDeltaLambda(double value);
    double getDeltaHeight() const;
    void setDeltaHeight(double value);

    double getPhiOffset() const;
    void setPhiOffset(double degrees);
    double getLambdaOffset() const;
    void setLambdaOffset(double degrees);
    double getNormalizationScale() const;
    void setNormalizationScale(double scale);

    // 28 for an index of kCoefficientCount or more, which changes nothing.
    HvResult getCoefficientPhi(std::uint32_t index, double& arcSeconds) const;
    HvResult setCoefficientPhi(std::uint32_t index, double arcSeconds);
    HvResult getCoefficientLambda(std::uint32_t index, double& arcSeconds) const;
    HvResult setCoefficientLambda(std::uint32_t index, double arcSeconds);
    HvResult getCoefficientHeight(std::uint32_t index, double& metres) const;
    HvResult setCoefficientHeight(std::uint32_t index, double metres);

    double getValidation() const;
    void setValidation(double limit);
    double getTestPhi() const;
    void setTestPhi(double degrees);
    double getTestLambda() const;
    void setTestLambda(double degrees);

protected:
    HvGeodeticTransformationMultipleRegression();

private:
    HvGeodeticTransformationMultipleRegressionImpl& impl() const;
};

}  // namespace Geodexa
