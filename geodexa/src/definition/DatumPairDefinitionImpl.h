// What a geodetic path and a geodetic transformation share over their records: the two datums that they join, their
// group and their accuracy in metres.
#pragma once

#include "definition/RecordDefinitionImpl.h"

namespace Geodexa {

template <class Traits>
class DatumPairDefinitionImpl : public RecordDefinitionImpl<Traits> {
    using Base = RecordDefinitionImpl<Traits>;

public:
    using Record = typename Base::Record;
    using Public = typename Base::Public;
    using Base::Base;

    // eNotApplicable when the datum is not set.
    HvResult getSourceDatum(HvString& datum) const { return this->getRequiredText(&Record::sourceDatum, datum); }
    HvResult setSourceDatum(const HvString& datum) { return this->setKey(&Record::sourceDatum, datum); }
    HvResult getTargetDatum(HvString& datum) const { return this->getRequiredText(&Record::targetDatum, datum); }
    HvResult setTargetDatum(const HvString& datum) { return this->setKey(&Record::targetDatum, datum); }
    HvResult getGroup(HvString& group) const { return this->getText(&Record::group, group); }
    HvResult setGroup(const HvString& group) { return this->setText(&Record::group, group, &Public::isLegalGroup); }
    HvResult getAccuracy(double& metres) const { return this->getValue(&Record::accuracy, metres); }
    HvResult setAccuracy(double metres) { return this->setValue(&Record::accuracy, metres); }
};

}  // namespace Geodexa
