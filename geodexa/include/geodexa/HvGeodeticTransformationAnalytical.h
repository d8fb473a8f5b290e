// The parameters of a formula-based transformation (method codes 0x2001 to 0x200A): geocentric translation, the
// three- to seven-parameter families, Molodensky and Molodensky-Badekas.
//
// Values go in and come out exactly as the definition stores them: translations in metres, rotations in arc seconds,
// the scale in parts per million, and the evaluation point of Molodensky-Badekas (the translate values) in metres. No
// value is tested here; the engine tests them when it sets the transformation up.
#pragma once

#include <geodexa/HvGeodeticTransformationParameters.h>

namespace Geodexa {

class HvGeodeticTransformationAnalyticalImpl;

class GEODEXA_EXPORT HvGeodeticTransformationAnalytical : public HvGeodeticTransformationParameters {
public:
    HVRX_DECLARE_MEMBERS(HvGeodeticTransformationAnalytical);

    short getMethodCode() const;
    void setMethodCode(short code);

    double getDeltaX() const;
    void setDeltaX(double metres);
    double getDeltaY() const;
    void setDeltaY(double metres);
    double getDeltaZ() const;
    void setDeltaZ(double metres);

    double getRotateX() const;
    void setRotateX(double arcSeconds);
    double getRotateY() const;
    void setRotateY(double arcSeconds);
    double getRotateZ() const;
    void setRotateZ(double arcSeconds);

    double getScale() const;
    void setScale(double partsPerMillion);

    double getTranslateX() const;
    void setTranslateX(double metres);
    double getTranslateY() const;
    void setTranslateY(double metres);
    double getTranslateZ() const;
    void setTranslateZ(double metres);

protected:
    HvGeodeticTransformationAnalytical();

private:
    HvGeodeticTransformationAnalyticalImpl& impl() const;
};

}  // namespace Geodexa
