// Reads the module's factory the way a VST3 host does: dlopen, ModuleEntry, GetPluginFactory, and
// the SDK's interfaces, with no JUCE in between.

#include "TestHome.h"

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/iplugincompatibility.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Steinberg
{
DEF_CLASS_IID (IPluginCompatibility)
}

using namespace Steinberg;

namespace
{
using GetFactoryFunction = IPluginFactory* (PLUGIN_API*)();
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();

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
        handle = ::dlopen (ORBELUNE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << ::dlerror();

        // The Linux entry points a host calls around its use of the module.
        const auto entry = reinterpret_cast<ModuleEntryFunction> (::dlsym (handle, "ModuleEntry"));
        moduleExit = reinterpret_cast<ModuleExitFunction> (::dlsym (handle, "ModuleExit"));
        getFactory = reinterpret_cast<GetFactoryFunction> (::dlsym (handle, "GetPluginFactory"));
        ASSERT_NE (entry, nullptr);
        ASSERT_NE (moduleExit, nullptr);
        ASSERT_NE (getFactory, nullptr);

        entered = entry (handle);
        ASSERT_TRUE (entered);

        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();

        if (entered)
            moduleExit();

        if (handle != nullptr)
            ::dlclose (handle);
    }

    template <typename Interface>
    Interface* queryFactory()
    {
        void* result = nullptr;
        if (factory->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;

        return static_cast<Interface*> (result);
    }

    void* handle = nullptr;
    ModuleExitFunction moduleExit = nullptr;
    GetFactoryFunction getFactory = nullptr;
    bool entered = false;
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
    auto* second = getFactory();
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

//==============================================================================
/*  The crash handler seen from the host's side. Each case runs in a child process (this executable
    again, told what to do through the environment) whose HOME is a folder the parent made and
    removes, so a child that dies leaves nothing behind. */
namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr const char* crashHandlerChildVariable = "ORBELUNE_CRASH_HANDLER_CHILD";

struct LoadedModule
{
    void* handle = nullptr;
    ModuleExitFunction moduleExit = nullptr;
};

/** Loads the module as a host does and lets it build a processor, which opens the log and installs
    the crash handler. Returns an empty module when any step fails. */
LoadedModule loadModuleAndBuildAProcessor()
{
    auto* handle = ::dlopen (ORBELUNE_VST3_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return {};

    const auto entry = reinterpret_cast<ModuleEntryFunction> (::dlsym (handle, "ModuleEntry"));
    const auto moduleExit = reinterpret_cast<ModuleExitFunction> (::dlsym (handle, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryFunction> (::dlsym (handle, "GetPluginFactory"));
    if (entry == nullptr || moduleExit == nullptr || getFactory == nullptr || ! entry (handle))
        return {};

    auto* factory = getFactory();
    TUID compatibilityClass {};
    std::memcpy (compatibilityClass, expectedClasses[2].id.data(), sizeof (compatibilityClass));
    void* object = nullptr;
    if (factory == nullptr || factory->createInstance (compatibilityClass, IPluginCompatibility::iid, &object) != kResultOk)
        return {};

    auto* compatibility = static_cast<IPluginCompatibility*> (object);
    ByteStream answer;
    compatibility->getCompatibilityJSON (&answer);  // builds a processor, which opens the log
    compatibility->release();
    factory->release();
    return { handle, moduleExit };
}

using SignalHandler = void (*) (int);

SignalHandler installedHandler (int signal)
{
    struct sigaction action {};
    ::sigaction (signal, nullptr, &action);
    return action.sa_handler;
}

//------------------------------------------------------------------------------
// Unloading.
void handlerBeforeThePlugIn (int) {}
void handlerAfterThePlugIn (int) {}
bool childReachedTheEnd = false;

// Registered before the module is loaded, so it runs after the module's own file-scope objects are
// destroyed, whether that happens when the module is closed or only when the process ends.
void checkHandlersAtExit()
{
    if (! childReachedTheEnd)
        std::_Exit (2);

    for (auto signal : crashSignals)
        if (installedHandler (signal) != (signal == SIGBUS ? handlerAfterThePlugIn : handlerBeforeThePlugIn))
            std::_Exit (3);

    std::_Exit (0);
}

/** A host with crash handlers of its own loads the module, lets it build a processor (which installs
    its crash handler), installs another handler for one signal, and unloads the module. */
int runUnloadingChild()
{
    for (auto signal : crashSignals)
        ::signal (signal, handlerBeforeThePlugIn);

    std::atexit (checkHandlersAtExit);

    const auto module = loadModuleAndBuildAProcessor();
    if (module.handle == nullptr)
        return 1;

    for (auto signal : crashSignals)
        if (installedHandler (signal) == handlerBeforeThePlugIn)
            return 1;  // the plug-in's crash handler should be installed now

    ::signal (SIGBUS, handlerAfterThePlugIn);

    module.moduleExit();
    ::dlclose (module.handle);
    childReachedTheEnd = true;
    return 0;
}

//------------------------------------------------------------------------------
// A host that crashes in its own code after the plug-in has installed its handler.
constexpr const char* hostHandlerFileName = "host-handler-ran";
int hostHandlerFile = -1;

// Out of the compiler's sight, so the write below stays a real memory fault.
int* volatile unmappedAddress = reinterpret_cast<int*> (16);
volatile int endlessRecursion = -1;
constexpr int queuedValue = 42;

void writeText (const char* text) noexcept
{
    [[maybe_unused]] const auto written = ::write (hostHandlerFile, text, std::strlen (text));
}

/** What a host's crash handler typically does: note the crash, then put back the default action and
    raise the signal again, which ends the process as the handler returns. */
void noteAndRestoreTheDefault (int signal) noexcept
{
    writeText (signal == SIGSEGV ? "SIGSEGV" : signal == SIGABRT ? "SIGABRT" : "other signal");

    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction (signal, &defaultAction, nullptr);
    ::raise (signal);
}

void hostPlainHandler (int signal)
{
    noteAndRestoreTheDefault (signal);
}

void hostSiginfoHandler (int signal, siginfo_t* info, void*)
{
    // The signal's own information (the fault's address, a queued value) must reach the host.
    if (signal == SIGSEGV && info->si_code == SEGV_MAPERR && info->si_addr == static_cast<void*> (unmappedAddress))
        writeText ("fault address, ");

    if (info->si_code == SI_QUEUE && info->si_value.sival_int == queuedValue)
        writeText ("queued value, ");

    noteAndRestoreTheDefault (signal);
}

void installForEveryCrashSignal (const struct sigaction& action)
{
    for (auto signal : crashSignals)
        ::sigaction (signal, &action, nullptr);
}

void installPlainHandler()
{
    struct sigaction action {};
    action.sa_handler = hostPlainHandler;
    installForEveryCrashSignal (action);
}

/** A host whose crash handling ends in abort, as many do once they have written their report. */
void hostHandlerThatAborts (int signal)
{
    writeText (signal == SIGSEGV ? "SIGSEGV, " : "other signal, ");
    std::abort();
}

void installHandlerThatAbortsOnAFault()
{
    installPlainHandler();

    struct sigaction action {};
    action.sa_handler = hostHandlerThatAborts;
    ::sigaction (SIGSEGV, &action, nullptr);
}

void installSiginfoHandler()
{
    struct sigaction action {};
    action.sa_sigaction = hostSiginfoHandler;
    action.sa_flags = SA_SIGINFO;
    installForEveryCrashSignal (action);
}

void installDefaultAction()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    installForEveryCrashSignal (action);
}

void installIgnore()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    installForEveryCrashSignal (action);
}

/** A host that handles stack overflows runs its handler on a stack of its own. */
void installSiginfoHandlerOnAlternateStack()
{
    static char alternateStack[1 << 16];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    ::sigaltstack (&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = hostSiginfoHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    installForEveryCrashSignal (action);
}

void writeToAnUnmappedAddress()
{
    *unmappedAddress = 1;
}

/** A signal sent to the process with a value attached, as a watchdog might send one. */
void queueAbortSignal()
{
    sigval value {};
    value.sival_int = queuedValue;
    ::sigqueue (::getpid(), SIGABRT, value);

    for (;;)
        ::pause();
}

[[gnu::noinline]] int recurse (int depth)
{
    volatile char frame[512] {};
    frame[0] = (char) depth;

    if (depth == endlessRecursion)
        return 0;

    return recurse (depth + 1) + frame[0];
}

void overflowTheStack()
{
    // A small limit, so the overflow comes quickly whatever limit the machine has.
    rlimit stackLimit {};
    ::getrlimit (RLIMIT_STACK, &stackLimit);
    stackLimit.rlim_cur = 1 << 20;
    ::setrlimit (RLIMIT_STACK, &stackLimit);
    recurse (0);
}

struct CrashCase
{
    const char* name;
    void (*installHostHandling)();
    void (*crash)();
    int endingSignal;
    const char* hostHandlerNote;  // what the host's handler writes; empty when it has none
};

const CrashCase crashCases[] = {
    { "plain handler, memory fault",          installPlainHandler,   writeToAnUnmappedAddress, SIGSEGV, "SIGSEGV" },
    { "siginfo handler, memory fault",        installSiginfoHandler, writeToAnUnmappedAddress, SIGSEGV, "fault address, SIGSEGV" },
    { "plain handler, abort",                 installPlainHandler,   [] { std::abort(); },     SIGABRT, "SIGABRT" },
    { "siginfo handler, queued signal",       installSiginfoHandler, queueAbortSignal,         SIGABRT, "queued value, SIGABRT" },
    { "handler that aborts, memory fault",    installHandlerThatAbortsOnAFault, writeToAnUnmappedAddress, SIGABRT, "SIGSEGV, SIGABRT" },
    { "default action, memory fault",         installDefaultAction,  writeToAnUnmappedAddress, SIGSEGV, "" },
    { "default action, abort",                installDefaultAction,  [] { std::abort(); },     SIGABRT, "" },
    { "ignored, memory fault",                installIgnore,         writeToAnUnmappedAddress, SIGSEGV, "" },
    { "handler on its own stack, overflow",   installSiginfoHandlerOnAlternateStack, overflowTheStack, SIGSEGV, "SIGSEGV" },
};

int runCrashingChild (const CrashCase& crashCase)
{
    // The child ends by a crash signal on purpose: no core file.
    const rlimit noCoreFile {};
    ::setrlimit (RLIMIT_CORE, &noCoreFile);

    const auto noteFile = std::string (std::getenv ("HOME")) + "/" + hostHandlerFileName;
    hostHandlerFile = ::open (noteFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (hostHandlerFile < 0)
        return 1;

    crashCase.installHostHandling();

    if (loadModuleAndBuildAProcessor().handle == nullptr)
        return 1;

    crashCase.crash();
    return 4;  // still alive after the crash
}

int runCrashHandlerChild (const std::string& scenario)
{
    if (scenario == "unloading")
        return runUnloadingChild();

    for (const auto& crashCase : crashCases)
        if (scenario == crashCase.name)
            return runCrashingChild (crashCase);

    return 1;
}

/** Runs this executable again as a child in the given scenario and HOME; returns its wait status,
    or -1 when it could not be started or did not end within the time allowed. */
int runChild (const std::string& scenario, const std::string& home)
{
    std::vector<std::string> variables;
    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string text (*variable);
        if (text.rfind ("HOME=", 0) != 0 && text.rfind (std::string (crashHandlerChildVariable) + "=", 0) != 0)
            variables.push_back (text);
    }

    variables.push_back ("HOME=" + home);
    variables.push_back (std::string (crashHandlerChildVariable) + "=" + scenario);

    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back (variable.data());
    environment.push_back (nullptr);

    char path[] = "/proc/self/exe";
    char* arguments[] = { path, nullptr };
    pid_t child = 0;
    if (::posix_spawn (&child, path, nullptr, nullptr, arguments, environment.data()) != 0)
        return -1;

    // A handler chain that loops would otherwise hang the test until CTest gives up on it.
    for (int waited = 0; waited < 1000; ++waited)
    {
        int status = 0;
        if (::waitpid (child, &status, WNOHANG) == child)
            return status;

        ::usleep (10000);
    }

    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    return -1;
}

std::string readWholeFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

std::string describe (int status)
{
    if (status == -1)
        return "did not start or did not end";
    if (WIFSIGNALED (status))
        return "killed by signal " + std::to_string (WTERMSIG (status));
    if (WIFEXITED (status))
        return "exited with " + std::to_string (WEXITSTATUS (status));
    return "wait status " + std::to_string (status);
}

size_t countCrashLines (const std::string& log)
{
    size_t count = 0;
    for (auto at = log.find (" | CRASH HANDLER INVOKED\n"); at != std::string::npos; at = log.find (" | CRASH HANDLER INVOKED\n", at + 1))
        ++count;

    return count;
}

class CrashHandlerTest : public ::testing::Test
{
protected:
    /** A fresh folder inside this process's temporary HOME, so it goes when the HOME goes. */
    static std::filesystem::path makeChildHome()
    {
        static int numChildren = 0;
        const auto* parentHome = std::getenv ("HOME");
        const auto home = std::filesystem::path (parentHome != nullptr ? parentHome : "/tmp")
                        / ("crash-child-" + std::to_string (++numChildren));
        std::filesystem::create_directories (home);
        return home;
    }

    static std::filesystem::path logFileIn (const std::filesystem::path& home)
    {
        return home / ".config" / "Velko Labs" / "Velko Orbelune" / "Logs" / "VelkoSynth.log";
    }
};
} // namespace

TEST_F (CrashHandlerTest, UnloadingPutsBackTheHandlersFoundBeforeWhereOursIsStillInstalled)
{
    const auto status = runChild ("unloading", makeChildHome().string());
    ASSERT_TRUE (WIFEXITED (status)) << describe (status);
    EXPECT_EQ (WEXITSTATUS (status), 0) << "2: the child stopped early; 3: a handler was not as expected after unloading";
}

// The report is written, then the signal goes on to what the host had installed before the plug-in:
// the host's own handler runs, and the process ends by the signal that crashed it.
TEST_F (CrashHandlerTest, AHostThatCrashesInItsOwnCodeSeesItsOwnHandlingAfterTheReport)
{
    for (const auto& crashCase : crashCases)
    {
        SCOPED_TRACE (crashCase.name);
        const auto home = makeChildHome();

        const auto status = runChild (crashCase.name, home.string());
        ASSERT_NE (status, -1) << "the child did not end";
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == crashCase.endingSignal) << describe (status);
        EXPECT_EQ (readWholeFile (home / hostHandlerFileName), crashCase.hostHandlerNote);

        const auto log = readWholeFile (logFileIn (home));
        EXPECT_NE (log.find ("AudioProcessor constructor end"), std::string::npos) << "the plug-in never ran";
        EXPECT_EQ (countCrashLines (log), 1u) << log;
    }
}

int main (int argc, char** argv)
{
    // A child works in the HOME its parent gave it, which the parent removes.
    if (const auto* scenario = std::getenv (crashHandlerChildVariable))
        return runCrashHandlerChild (scenario);

    // The compatibility answer builds a processor, which writes its log under HOME.
    const auto home = useTemporaryHome();
    ::testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
