#pragma once

#include <gi/HvGiGeometrySimplifier.h>
#include <gs/HvGsBaseMaterialView.h>
#include <gs/HvGsBaseModule.h>

// A view that records its polylines, in device or in world coordinates, and the materials that it is told of.
class RecordingView : public HvGsBaseMaterialView, public HvGiGeometrySimplifier {
public:
    using HvGsBaseMaterialView::currentMapper;

    bool outputsWorld = false;
    std::vector<std::vector<HvGePoint3d>> lines;
    std::vector<HvCmEntityColor> colors;
    std::vector<HvDbStub*> materials;

private:
    void beginViewVectorization() override {
        HvGsBaseVectorizer::beginViewVectorization();
        setEyeToOutputTransform(outputsWorld ? getEyeToWorldTransform() : eyeToScreenMatrix());
        setDrawContext(this);
        output().setDestGeometry(*this);
    }

    void polylineOut(HvGiPoints points) override {
        lines.emplace_back(points.begin(), points.end());
        colors.push_back(effectiveTraits().trueColor);
    }

    HvGiMaterialItemPtr fillMaterialCache(HvGiMaterialItemPtr, HvDbStub* id, const HvGiMaterialTraitsData&) override {
        materials.push_back(id);
        return {};
    }
};

class RecordingModule : public HvGsBaseModule {
public:
    static HvGsDevicePtr deviceOfSize(std::int32_t width, std::int32_t height) {
        HvGsDevicePtr device = HvRxPseudoStaticModule<RecordingModule>::createModule(L"Recording")->createDevice();
        device->onSize({{0, height}, {width, 0}});
        return device;
    }

private:
    HvGsDevicePtr makeDevice() override { return HvRxObjectImpl<HvGsBaseVectorizeDevice>::createObject(); }
    HvGsViewPtr makeView() override { return HvRxObjectImpl<RecordingView>::createObject(); }
    HvGsDevicePtr makeBitmapDevice() override { return {}; }
    HvGsViewPtr makeBitmapView() override { return {}; }
};
