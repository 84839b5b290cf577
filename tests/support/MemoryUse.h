#pragma once

#include <cstddef>
#include <fstream>
#include <string>

#include <sys/resource.h>

/** What the test process itself takes of the machine's memory, for tests of input that declares
    sizes it does not have. */
namespace MemoryUse
{
/** A "Vm..." line of /proc/self/status in bytes, 0 when it cannot be read. */
inline size_t statusBytes (const std::string& key)
{
    std::ifstream status ("/proc/self/status");

    for (std::string line; std::getline (status, line);)
        if (line.compare (0, key.size() + 1, key + ":") == 0)
            return (size_t) std::stoull (line.substr (key.size() + 1)) * 1024;

    return 0;
}

/** The most memory that work held at once beyond what the process held before it. The process's
    peak is reset first where the system allows it; elsewhere a growth below an earlier peak is
    not seen. */
template <typename Work>
size_t peakGrowthDuring (Work&& work)
{
    std::ofstream ("/proc/self/clear_refs") << "5";  // resets the peak to the current size
    const auto before = statusBytes ("VmHWM");
    work();
    const auto after = statusBytes ("VmHWM");
    return after > before ? after - before : 0;
}

/** While it lives, the process can map at most headroom bytes beyond what it maps now: an
    allocation past that fails at once (std::bad_alloc), so a fault shows as a failed test rather
    than as gigabytes taken from a machine that others share. */
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit (size_t headroom)
    {
        ::getrlimit (RLIMIT_AS, &previous);
        const rlimit limited { (rlim_t) (statusBytes ("VmSize") + headroom), previous.rlim_max };
        active = ::setrlimit (RLIMIT_AS, &limited) == 0;
    }

    ~AddressSpaceLimit() { ::setrlimit (RLIMIT_AS, &previous); }

    bool isActive() const { return active; }

    AddressSpaceLimit (const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator= (const AddressSpaceLimit&) = delete;

private:
    rlimit previous {};
    bool active = false;
};
} // namespace MemoryUse
