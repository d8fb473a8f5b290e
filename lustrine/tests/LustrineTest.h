#pragma once

#include <gtest/gtest.h>
#include <lustrine/HvMaterial.h>
#include <lustrine/asset/HvAssetImpl.h>
#include <root/HvAssert.h>
#include <root/HvError.h>
#include <root/HvRxDynamicLinker.h>
#include <testing/Files.h>

#include "fixtures/PackageBuilder.h"

inline HvString wide(const std::string& text) { return HvString::fromUtf8(text); }

inline HvStreamBufPtr streamOf(const builder::Entries& entries) {
    return HvMemoryStream::createNew(builder::zip(entries));
}

// An asset with nothing but its schema.
inline HvAssetPtr assetOf(const HvString& schema) {
    HvAssetPtr asset = HvAssetImpl::createObject();
    asset->getProperties()->addString(L"UIDefinition", schema + L"UI.xml");
    return asset;
}

inline HvAPropertyPtr propertyOf(const HvAssetPtr& asset, const HvString& name) {
    HvAPropertyPtr property;
    if (!asset->getProperties()->findProperty(name, property)) throw HvError(HvString(L"no property ") + name);
    return property;
}

// What an operation throws, in words: the error's text and then its cause's number. Empty when it throws nothing.
template <class Operation>
std::string thrownBy(Operation operation) {
    try {
        operation();
    } catch (const HvError& error) {
        return error.what() + (error.previousError() ? " " + std::to_string(error.previousError()->code()) : "");
    } catch (const std::out_of_range&) {
        return "out of range";
    }
    return "";
}

// Loads the module, and checks afterwards that nothing was left in or beside the host's temporary folder.
class LustrineTest : public testing::Test {
protected:
    struct Host : HvDbBaseHostAppServices {
        HvString getTemporaryPath() const override { return temporaryPath; }
        HvString temporaryPath;
    };

    LustrineTest() {
        hvrxDynamicLinker()->loadModule(L"Lustrine");
        std::filesystem::create_directory(m_sandbox / "temp");
        m_host.temporaryPath = wide(m_sandbox / "temp/");
    }

    ~LustrineTest() override {
        hvSetAssertHandler(m_previousHandler);
        EXPECT_TRUE(isTempEmpty());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_sandbox.path()), {}), 1);
    }

    bool isTempEmpty() const { return std::filesystem::is_empty(m_sandbox / "temp"); }

    // Throws also what getAssets only reports.
    HvAssetMap read(const HvStreamBufPtr& package) const {
        HvAssetMap assets;
        const HvMaterialFBXAssetXData xdata{package};
        if (const HvResult result = HvMaterial::getAssets(assets, &m_host, &xdata); result != eOk)
            throw HvError(result);
        return assets;
    }

    test::TempDir m_sandbox;
    Host m_host;

private:
    HvAssertHandler m_previousHandler = hvSetAssertHandler([](const char*, const char*, int) {});
};
