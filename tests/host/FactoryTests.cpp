// Reads the module's factory the way a VST3 host does: dlopen, ModuleEntry, GetPluginFactory, and
// the SDK's interfaces, with no JUCE in between.

#include "RawHostModule.h"
#include "TestHome.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/iplugincompatibility.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

namespace Steinberg
{
DEF_CLASS_IID (IPluginCompatibility)
}

using namespace Steinberg;

namespace
{
/** An IBStream that keeps what is written to it, for the compatibility object's answer. */
class ByteStream final : public IBStream
{
public:
    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** object) override
    {
        if (FUnknownPrivate::iidEqual (interfaceId, IBStream::iid) || FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid))
        {
            *object = this;
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    // Lives on the test's stack.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read (void*, int32, int32* numBytesRead) override
    {
        if (numBytesRead != nullptr)
            *numBytesRead = 0;
        return kResultFalse;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return kInvalidArgument;

        bytes.append (static_cast<const char*> (buffer), (size_t) numBytes);
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }

    tresult PLUGIN_API seek (int64, int32, int64*) override { return kNotImplemented; }

    tresult PLUGIN_API tell (int64* position) override
    {
        if (position != nullptr)
            *position = (int64) bytes.size();
        return kResultOk;
    }

    std::string bytes;
};

using ClassId = std::array<unsigned char, 16>;

ClassId classIdStartingWith (std::array<unsigned char, 8> head)
{
    ClassId id {};
    std::copy (head.begin(), head.end(), id.begin());
    std::memcpy (id.data() + 8, "VelkVorb", 8);  // manufacturer code, then plug-in code
    return id;
}

ClassId classIdOf (const TUID tuid)
{
    ClassId id {};
    std::memcpy (id.data(), tuid, id.size());
    return id;
}

std::u16string fromChar16 (const char16* text)
{
    return std::u16string (reinterpret_cast<const char16_t*> (text));
}

struct ExpectedClass
{
    ClassId id;
    const char* category;
    uint32 flags;
    const char* subCategories;
};

const ExpectedClass expectedClasses[] = {
    { classIdStartingWith ({ 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB }), "Audio Module Class", 2, "Instrument|Instrument|Synth" },
    { classIdStartingWith ({ 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD }), "Component Controller Class", 2, "Instrument|Instrument|Synth" },
    { classIdStartingWith ({ 0xAB, 0xCD, 0xEF, 0x01, 0xC0, 0xDE, 0xF0, 0x0D }), "Plugin Compatibility Class", 0, "" },
};
} // namespace

class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.open());
        factory = module.factory;
    }

    template <typename Interface>
    Interface* queryFactory()
    {
        void* result = nullptr;
        if (factory->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;

        return static_cast<Interface*> (result);
    }

    RawHostModule module;
    IPluginFactory* factory = nullptr;
};

TEST_F (FactoryTest, FactoryInfoNamesTheVendorWithUnicodeFlagOnly)
{
    PFactoryInfo info {};
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Velko Labs");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16) << "kUnicode alone";
}

TEST_F (FactoryTest, OffersTheThreeClassesInOrderInEveryInfoForm)
{
    ASSERT_EQ (factory->countClasses(), 3);

    auto* factory2 = queryFactory<IPluginFactory2>();
    auto* factory3 = queryFactory<IPluginFactory3>();
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    for (int32 index = 0; index < 3; ++index)
    {
        const auto& expected = expectedClasses[index];
        SCOPED_TRACE (expected.category);

        PClassInfo2 info {};
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);
        EXPECT_EQ (classIdOf (info.cid), expected.id);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_STREQ (info.name, "Velko Orbelune");
        EXPECT_EQ (info.classFlags, expected.flags);
        EXPECT_STREQ (info.subCategories, expected.subCategories);
        EXPECT_STREQ (info.vendor, "Velko Labs");
        EXPECT_STREQ (info.version, "1.0.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.12");

        PClassInfo basic {};
        ASSERT_EQ (factory->getClassInfo (index, &basic), kResultOk);
        EXPECT_EQ (classIdOf (basic.cid), expected.id);
        EXPECT_EQ (basic.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ (basic.category, expected.category);
        EXPECT_STREQ (basic.name, "Velko Orbelune");

        PClassInfoW unicode {};
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &unicode), kResultOk);
        EXPECT_EQ (classIdOf (unicode.cid), expected.id);
        EXPECT_EQ (unicode.classFlags, expected.flags);
        EXPECT_STREQ (unicode.subCategories, expected.subCategories);
        EXPECT_EQ (fromChar16 (unicode.name), u"Velko Orbelune");
        EXPECT_EQ (fromChar16 (unicode.vendor), u"Velko Labs");
        EXPECT_EQ (fromChar16 (unicode.version), u"1.0.0");
        EXPECT_EQ (fromChar16 (unicode.sdkVersion), u"VST 3.7.12");
    }

    factory3->release();
    factory2->release();
}

TEST_F (FactoryTest, EachCallGivesANewFactoryWithTheSameInformation)
{
    auto* second = module.getFactory();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, factory);

    PFactoryInfo first {}, again {};
    ASSERT_EQ (factory->getFactoryInfo (&first), kResultOk);
    ASSERT_EQ (second->getFactoryInfo (&again), kResultOk);
    EXPECT_STREQ (again.vendor, first.vendor);
    EXPECT_EQ (again.flags, first.flags);
    EXPECT_EQ (second->countClasses(), factory->countClasses());

    second->release();
}

TEST_F (FactoryTest, CompatibilityObjectAnswersAnEmptyList)
{
    TUID compatibilityClass {};
    std::memcpy (compatibilityClass, expectedClasses[2].id.data(), sizeof (compatibilityClass));

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (compatibilityClass, IPluginCompatibility::iid, &object), kResultOk);
    ASSERT_NE (object, nullptr);
    auto* compatibility = static_cast<IPluginCompatibility*> (object);

    ByteStream answer;
    EXPECT_EQ (compatibility->getCompatibilityJSON (&answer), kResultOk);
    EXPECT_EQ (answer.bytes, "[]");

    compatibility->release();
}

int main (int argc, char** argv)
{
    // The compatibility answer builds a processor, which writes its log under HOME.
    const auto home = useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
