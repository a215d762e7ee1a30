#include "platform/native/cpu_id_x86.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstring>

namespace fern {

CpuIdentity NativeCpuId::query() const
{
    CpuIdentity identity;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid checks that the instruction exists before it uses it.
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return identity;
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    identity.vendor.assign(vendor, 12);
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        identity.type = (eax >> 8) & 0xF;
#endif
    return identity;
}

} // namespace fern
