/*
 * Checks the asset objects on their own, with no package involved: how the loaded module publishes
 * its service and classes, how a property set finds and converts values, and what an asset derives
 * from that set. The tests write through setters and read back through getters of the same object,
 * so both sides of a conversion are covered. The module test changes shared state and has to give
 * up its own reference to the service before the module can be unloaded.
 */
#include <lustrine/asset/HvAPropertyTypes.h>
#include <lustrine/asset/HvAssetAccessorImpl.h>
#include <root/HvRxDictionary.h>

#include "LustrineTest.h"

namespace {

using Module = LustrineTest;
using Asset = LustrineTest;

TEST_F(Module, PublishesItsServiceAndClassesWhileItIsLoaded) {
    const auto service = [] { return hvrxServiceDictionary()->getAt(HvGiAsset::m_serviceDictionary); };
    EXPECT_EQ(service()->isA()->name(), L"HvGiAssetImpl");
    EXPECT_FALSE(hvrxFindClass(L"HvAsset")->create());
    HvRxObjectPtr published = service();
    // A repeated initApp fails, yet it has to leave the first service in place. Comparing pointers
    // shows that the object was not replaced.
    EXPECT_EQ(thrownBy([] { hvrxDynamicLinker()->getModule(L"Lustrine")->initApp(); }), hvResultText(eGeneralFailure));
    EXPECT_EQ(service(), published);

    EXPECT_FALSE(hvrxDynamicLinker()->unloadModule(L"Lustrine")) << "a client holds its service";
    published.reset();
    ASSERT_TRUE(hvrxDynamicLinker()->unloadModule(L"Lustrine"));
    EXPECT_FALSE(service());
    EXPECT_FALSE(hvrxFindClass(L"HvAPropertyList"));
    EXPECT_EQ(thrownBy(HvAssetImpl::createObject), hvResultText(eNotInitialized));
}

TEST_F(Asset, PropertiesAreFoundWithoutCaseAndOnlyAsTheirOwnClass) {
    const HvAPropertiesPtr set = HvAPropertiesImpl::createObject();
    set->setEnum(L"KIND", 3);
    // The name matches the enum above whatever its case, so getInteger below yields the enum's 3
    // and not this 4.
    set->addInteger(L"kind", 4);
    set->setDouble(L"Kind", 0.5);
    const HvAPropertyPtr empty = HvAPropertyEnum::createObject();
    empty->setName(L"empty");
    set->addAProperty(empty);
    EXPECT_EQ(set->addAProperty(nullptr), eInvalidInput);
    ASSERT_EQ(set->properties().size(), 3);
    EXPECT_EQ(set->properties()[0]->isA(), HvAPropertyEnum::desc());

    std::int32_t number = 0;
    double real = -1;
    EXPECT_EQ(set->getInteger(L"kind", number), eOk);
    EXPECT_EQ(set->getDouble(L"kind", real), eWrongValueKind);
    EXPECT_EQ(set->getEnum(L"empty", number), eValueNotReadable);
    EXPECT_EQ(set->getEnum(L"other", number), ePropertyNotFound);
    // The two failed getEnum calls must leave the caller's variable alone, so the 3 from
    // getInteger survives.
    EXPECT_EQ(number, 3);
    EXPECT_EQ(real, -1);
}

TEST_F(Asset, ColoursTruncateWithinAByteAndEveryByteComesBack) {
    const HvAPropertiesPtr set = HvAPropertiesImpl::createObject();
    HvCmEntityColor color;
    // A fraction is scaled to 255 and cut off, not rounded: 0.5 gives 127.5 and so 127. What lies
    // above the range ends at 255, and negative values and NaN end at 0.
    const std::pair<double, int> cases[] = {{0.5, 127}, {1.2, 255}, {1e300, 255}, {-0.2, 0}, {NAN, 0}};
    for (const auto& [fraction, expected] : cases) {
        set->setDouble4(L"c", std::array{fraction, 1.0, 0.0, 1.0}.data());
        set->getColor(L"c", color);
        EXPECT_EQ(color, HvCmEntityColor(expected, 255, 0)) << fraction;
    }
    // With truncation, a byte that comes back a hair below its whole value would lose one, so all
    // 256 values make the round trip.
    for (int component = 0; component < 256; ++component) {
        set->setColor(L"c", 1, 2, component);
        set->getColor(L"c", color);
        EXPECT_EQ(color, HvCmEntityColor(1, 2, component));
    }
}

TEST_F(Asset, APropertyKeepsItsPartsApart) {
    const auto distance = HvAPropertyDistance::createObject();
    distance->setName(L"d");
    distance->setTypedValue(2.5, UnitEnum::eMilliMeter);
    distance->setConnectedAssetsNames({L"a"});
    distance->setConnectedAssets(assetOf(L"A"));
    distance->appendConnectedAssets(assetOf(L"B"));
    double value = 0;
    UnitEnum unit{};
    EXPECT_TRUE(distance->getTypedValue(value, unit));
    EXPECT_EQ(std::pair(value, unit), std::pair(2.5, UnitEnum::eMilliMeter));
    // The unit handed over with the value does not become the unit type of the property.
    EXPECT_EQ(distance->getUnitType(), UnitEnum::eNone);

    // Clearing drops the value and the connected names, but keeps the property's own name and both
    // connected assets.
    distance->clear();
    EXPECT_FALSE(distance->getTypedValue(value, unit));
    EXPECT_TRUE(distance->getConnectedAssets().empty());
    EXPECT_EQ(distance->getName(), L"d");
    EXPECT_EQ(distance->getAConnected().size(), 2);

    const auto triple = HvAPropertyDouble3::createObject();
    // Two elements are accepted here. The mismatch shows when the typed read asks for the third.
    triple->setValue(HvVariant(HvArray<double>{1, 2}));
    double values[3];
    EXPECT_THROW(triple->getTypedValue(values), HvError_InvalidIndex);
}

TEST_F(Asset, SchemaNameIsTheStemOfItsDefinitionFile) {
    // Both kinds of slash separate folders, and text after UI.xml is ignored. A name without
    // UI.xml, or with UI.xml in a folder as well, gives an empty result.
    const std::pair<HvString, HvString> cases[] = {{L"a/b\\GenericUI.xml", L"Generic"},
                                                   {L"MetalUI.xml.old", L"Metal"},
                                                   {L"Generic.xml", L""},
                                                   {L"aUI.xml/bUI.xml", L""}};
    const HvAssetPtr asset = HvAssetImpl::createObject();
    EXPECT_EQ(asset->getSchemaName(), L"");
    for (const auto& [definition, name] : cases) {
        asset->getProperties()->setString(L"UIDefinition", definition);
        EXPECT_EQ(asset->getSchemaName(), name) << definition;
    }
}

TEST_F(Asset, ACopyAndAnAccessorShareThePropertySet) {
    const auto original = HvAssetImpl::createObject();
    original->setAssetType(kTextureAsset);
    const HvAssetPtr copy(original->clone());
    (*original)->addEnum(L"late", 7);
    EXPECT_EQ(copy->getAssetType(), 12);
    EXPECT_EQ(thrownBy([&] { copy->getLibrary(); }), hvResultText(eNotImplemented));

    const auto accessor = HvMaterial::getAssetAccessor(copy);
    std::int32_t number = 0;
    double real = 0;
    HvRxObjectPtr object;
    // The enum was added to the original after cloning, yet the accessor of the copy finds it. It
    // reads as an integer but not as a double, and the object overload hands out the shared set
    // itself.
    EXPECT_TRUE(accessor->getValueFor(L"late", number) && number == 7);
    EXPECT_FALSE(accessor->getValueFor(L"late", real));
    EXPECT_TRUE(accessor->getValueFor(L"any", object) && object.get() == original->getProperties().get());
}

}  // namespace
