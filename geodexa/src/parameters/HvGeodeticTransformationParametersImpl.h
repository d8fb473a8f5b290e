// The implementations of the four parameter kinds. Each holds its family's part of the method block of a
// cs_GeodeticTransform_, which HvGeodeticTransformationDefinitionImpl loads and stores.
#pragma once

#include <geodexa/HvGeodeticTransformationAnalytical.h>
#include <geodexa/HvGeodeticTransformationInterpolation.h>
#include <geodexa/HvGeodeticTransformationMultipleRegression.h>
#include <geodexa/HvGeodeticTransformationStandalone.h>
#include <terravex/dictionary/Records.h>

#include "parameters/RecordCopy.h"

namespace Geodexa {

class HvGeodeticTransformationParametersImpl {
public:
    explicit HvGeodeticTransformationParametersImpl(HvGeodeticTransformationParameters* owner) : m_owner(owner) {}
    virtual ~HvGeodeticTransformationParametersImpl() = default;

    HvGeodeticTransformationParameters* owner() const { return m_owner; }

    static HvGeodeticTransformationParametersImpl* getImpl(const HvGeodeticTransformationParameters* object) {
        return object ? object->m_impl.get() : nullptr;
    }
    static HvGeodeticTransformationParametersImpl* getImpl(const HvGeodeticTransformationParameters& object) {
        return object.m_impl.get();
    }

private:
    HvGeodeticTransformationParameters* m_owner;
};

// The implementation of the public class `Public`, reached from its object, which is not null.
template <class Impl, class Public>
Impl* implOf(const Public* object) {
    return static_cast<Impl*>(HvGeodeticTransformationParametersImpl::getImpl(*object));
}

class HvGeodeticTransformationStandaloneImpl : public HvGeodeticTransformationParametersImpl {
public:
    using HvGeodeticTransformationParametersImpl::HvGeodeticTransformationParametersImpl;

    static HvGeodeticTransformationStandaloneImpl* getImpl(const HvGeodeticTransformationStandalone* object) {
        return implOf<HvGeodeticTransformationStandaloneImpl>(object);
    }

    void loadFromRecord(GxMethod method) { m_method = static_cast<short>(method); }

    short m_method = 0;
};

// The first bytes of the method block that a family owns. The rest of the block is never touched.
constexpr std::size_t kAnalyticalBytes = 11928;
constexpr std::size_t kInterpolationBytes = sizeof(MethodBlock);
constexpr std::size_t kRegressionBytes = 11880;

class HvGeodeticTransformationAnalyticalImpl : public HvGeodeticTransformationParametersImpl,
                                               public RecordCopy<MethodBlock, kAnalyticalBytes> {
public:
    using HvGeodeticTransformationParametersImpl::HvGeodeticTransformationParametersImpl;

    static HvGeodeticTransformationAnalyticalImpl* getImpl(const HvGeodeticTransformationAnalytical* object) {
        return implOf<HvGeodeticTransformationAnalyticalImpl>(object);
    }

    void loadFromRecord(const MethodBlock& block, GxMethod method) {
        RecordCopy::loadFromRecord(block);
        m_method = static_cast<short>(method);
    }

    AnalyticalBlock& values() { return m_record.analytical; }
    const AnalyticalBlock& values() const { return m_record.analytical; }

    short m_method = 0;
};

class HvGeodeticTransformationInterpolationImpl : public HvGeodeticTransformationParametersImpl,
                                                  public RecordCopy<MethodBlock, kInterpolationBytes> {
public:
    using HvGeodeticTransformationParametersImpl::HvGeodeticTransformationParametersImpl;

    static HvGeodeticTransformationInterpolationImpl* getImpl(const HvGeodeticTransformationInterpolation* object) {
        return implOf<HvGeodeticTransformationInterpolationImpl>(object);
    }

    GridBlock& grid() { return m_record.grid; }
    const GridBlock& grid() const { return m_record.grid; }
};

class HvGeodeticTransformationMultipleRegressionImpl : public HvGeodeticTransformationParametersImpl,
                                                       public RecordCopy<MethodBlock, kRegressionBytes> {
public:
    using HvGeodeticTransformationParametersImpl::HvGeodeticTransformationParametersImpl;

    static HvGeodeticTransformationMultipleRegressionImpl* getImpl(
        const HvGeodeticTransformationMultipleRegression* object) {
        return implOf<HvGeodeticTransformationMultipleRegressionImpl>(object);
    }

    void loadFromRecord(const MethodBlock& block, GxMethod method) {
        RecordCopy::loadFromRecord(block);
        m_method = static_cast<short>(method);
    }

    RegressionBlock& values() { return m_record.regression; }
    const RegressionBlock& values() const { return m_record.regression; }

    short m_method = 0;
};

}  // namespace Geodexa
