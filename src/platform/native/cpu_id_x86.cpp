#include "platform/native/cpu_id_x86.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace fern {

std::optional<CpuidRegisters> NativeCpuId::execute(std::uint32_t function) const
{
#if defined(__i386__) || defined(__x86_64__)
#if defined(__i386__)
    // GCC's check flips the flags register's ID bit; it answers 0 when the bit does not move.
    if (__get_cpuid_max(0, nullptr) == 0)
        return std::nullopt;
#endif
    CpuidRegisters r;
    __cpuid(function, r.eax, r.ebx, r.ecx, r.edx);
    return r;
#else
    (void)function;
    return std::nullopt;
#endif
}

} // namespace fern
