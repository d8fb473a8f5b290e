#include <gmock/gmock.h>
#include <root/HvAssert.h>
#include <root/HvRxDispatchImpl.h>
#include <root/HvVariant.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

class Shape : public virtual HvRxObject {
public:
    HVRX_DECLARE_MEMBERS(Shape);

    int corners = 3;
};

// Two faces: a shape, and the dictionary of its properties.
class Polygon : public Shape, public HvRxDispatchImpl<> {
public:
    HVRX_DECLARE_MEMBERS(Polygon);

    HvRxDictionaryPtr propertyMap() const override;
};

HVRX_DEFINE_MEMBERS(Shape, HvRxObject, void);
HVRX_DEFINE_MEMBERS(Polygon, Shape, Polygon);

namespace {

struct CornersProperty : HvRxPropDesc {
    HvString propertyName() const override { return L"Corners"; }
    HvRxObjectPtr getValue(const HvRxObject* object) const override {
        return HvRxVariant::box(Shape::cast(object)->corners);
    }
    void setValue(HvRxObject* object, HvRxObject* value) const override {
        Shape::cast(object)->corners = HvRxVariant::unbox(value).getInt32();
    }
};

auto throwsResult(HvResult result) { return testing::Throws<HvError>(testing::Property(&HvError::code, result)); }

class ObjectModel : public testing::Test {
    void SetUp() override { HvRxClassList<Shape, Polygon>::rxInit(); }
    void TearDown() override { HvRxClassList<Shape, Polygon>::rxUninit(); }
};

TEST_F(ObjectModel, FacesShareOneCountAndConvertByClass) {
    const HvSmartPtr<Polygon> polygon = Polygon::createObject();
    const HvRxDictionaryPtr properties = polygon;
    HvSmartPtr<Shape> shape;
    shape = properties;
    EXPECT_EQ(shape.get(), polygon.get());
    EXPECT_EQ(polygon->numRefs(), 3);
    EXPECT_TRUE(properties->isKindOf(Shape::desc()));
    EXPECT_FALSE(HvRxVariant::cast(polygon));
    EXPECT_THROW(shape = HvRxVariant::box(1), HvError_NotThatKindOfClass);
    EXPECT_FALSE(Shape::createObject());
    EXPECT_THAT([&] { polygon->clone(); }, throwsResult(eNotApplicable));
}

TEST_F(ObjectModel, AProtocolExtensionAnswersForDerivedClasses) {
    Shape::desc()->addX(HvRxVariant::desc(), HvRxVariant::box(L"extension"));
    EXPECT_EQ(HvRxVariant::unbox(Polygon::createObject()).getString(), L"extension");
}

TEST_F(ObjectModel, RegisteringTwiceOrUsingAnUnregisteredClassIsReported) {
    static std::string report;
    hvSetAssertHandler([](const char* text, const char*, int) { report = text; });
    EXPECT_THAT([] { Polygon::rxInit(); }, throwsResult(eGeneralFailure));
    EXPECT_EQ(report, "Class [Polygon] is already initialized.");
    Polygon::rxUninit();
    EXPECT_THAT(Polygon::createObject, throwsResult(eNotInitialized));
    EXPECT_THAT(Polygon::rxUninit, throwsResult(eNotInitialized));
    EXPECT_EQ(report, "Class [Polygon] is not initialized yet.");
    Polygon::rxInit();

    // Without a handler the report goes to standard error, and the program goes on.
    hvSetAssertHandler(nullptr);
    testing::internal::CaptureStderr();
    HV_ASSERT(report.empty());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::EndsWith(": assertion failed: report.empty()\n"));
}

TEST_F(ObjectModel, PropertiesAreAFixedDictionary) {
    const HvRxDictionaryPtr properties = Polygon::createObject();
    EXPECT_EQ(HvRxVariant::unbox(properties->putAt(L"Corners", HvRxVariant::box(std::uint16_t{5}))).getInt32(), 3);
    EXPECT_EQ(HvRxVariant::unbox(properties->getAt(0u)).getIntPtr(), 5);
    EXPECT_THAT([&] { properties->putAt(L"Corners", HvRxVariant::box(2.5)); }, throwsResult(eWrongValueKind));
    EXPECT_THAT([&] { properties->getAt(L"corners"); }, throwsResult(eInvalidInput));
    EXPECT_THAT([&] { properties->remove(L"Corners"); }, throwsResult(eNotApplicable));
}

TEST_F(ObjectModel, ThreadsMayShareAnObject) {
    const HvSmartPtr<Polygon> polygon = Polygon::createObject();
    const auto use = [&] {
        for (int i = 0; i < 10000; ++i) Shape::cast(polygon);
    };
    std::thread other(use);
    use();
    other.join();
    EXPECT_EQ(polygon->numRefs(), 1);
}

// As a module stops on one thread while a host linked with it still makes its objects on others: each making either
// gives an object or says that the class is not registered.
TEST_F(ObjectModel, ThreadsMakeObjectsWhileAnotherUnregistersAndRegistersTheClass) {
    std::atomic<bool> done = false;
    std::atomic<int> made = 0, refused = 0;
    const auto make = [&] {
        while (!done) {
            try {
                made += Polygon::createObject() ? 1 : 0;
            } catch (const HvError& error) {
                EXPECT_EQ(error.code(), eNotInitialized);
                ++refused;
            }
        }
    };
    std::vector<std::jthread> makers;
    for (int i = 0; i < 3; ++i) makers.emplace_back(make);
    for (int round = 0; round < 2000 || made < 1000 || refused < 1000; ++round) {
        Polygon::rxUninit();
        Polygon::rxInit();
    }
    done = true;
}

// The gate is shut only while no call is under way; a call that comes while an unload decides waits for the
// decision, and goes on when the unload is refused or fails once the module is stopped.
TEST(ModuleGate, ThreadsWaitWhileAnUnloadDecides) {
    hvrx::ModuleGate gate;
    gate.enter();
    EXPECT_FALSE(gate.shut()) << "a call is under way";
    gate.leave();

    const auto callAfterDecision = [&](auto decide) {
        EXPECT_TRUE(gate.shut());
        std::atomic<bool> entered = false;
        HvResult thrown = eOk;
        std::thread caller([&] {
            try {
                gate.enter();
                entered = true;
                gate.leave();
            } catch (const HvError& error) {
                thrown = error.code();
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(entered) << "the caller waits for the decision";
        decide();
        caller.join();
        return std::pair(entered.load(), thrown);
    };
    EXPECT_EQ(callAfterDecision([&] { gate.reopen(); }), std::pair(true, eOk));
    EXPECT_EQ(callAfterDecision([&] { gate.stop(); }), std::pair(false, eNotInitialized));
    EXPECT_THAT([&] { gate.enter(); }, throwsResult(eNotInitialized));
    EXPECT_FALSE(gate.shut()) << "a stopped module is not unloaded again";
    gate.reopen();
    gate.enter();
    gate.leave();
    EXPECT_TRUE(gate.shut()) << "the refused calls have left";
}

TEST(HvRxDictionary, KeepsTheOrderOfInsertion) {
    const HvRxDictionaryPtr dictionary = hvrxCreateRxDictionary();
    for (const wchar_t* key : {L"c", L"a", L"b", L"c"}) dictionary->putAt(key, HvRxVariant::box(key));
    EXPECT_EQ(HvRxVariant::unbox(dictionary->remove(L"a")).getString(), L"a");
    EXPECT_EQ(dictionary->numEntries(), 2u);
    EXPECT_EQ(dictionary->keyAt(0) + dictionary->keyAt(1), L"cb");
    EXPECT_FALSE(dictionary->getAt(L"a"));
}

}  // namespace

HvRxDictionaryPtr Polygon::propertyMap() const {
    HvRxDictionaryPtr map = hvrxCreateRxDictionary();
    map->putAt(L"Corners", HvRxObjectImpl<CornersProperty>::createObject());
    return map;
}
