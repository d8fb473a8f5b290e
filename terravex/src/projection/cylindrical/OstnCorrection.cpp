#include "projection/cylindrical/OstnCorrection.h"

std::shared_ptr<const GridCorrection> ostnCorrection(ProjectionCode) {
    struct Absent : GridCorrection {
        bool apply(Xy&) const override { return false; }
        bool remove(Xy&) const override { return false; }
    };
    return std::make_shared<Absent>();
}
