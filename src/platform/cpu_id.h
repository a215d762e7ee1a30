#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

/// What the processor says about itself.
struct CpuIdentity {
    std::string vendor; ///< at most 12 characters, e.g. "GenuineIntel"; empty without an answer
    unsigned type = 4;  ///< the family field, 0 to 15, without the extended family bits
};

/// The four registers that one execution of the identification instruction leaves.
struct CpuidRegisters {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

/// The processor's identification instruction (CPUID on x86).
class CpuId {
public:
    virtual ~CpuId() = default;
    /// The registers after the instruction ran with `function` in EAX; nothing when the processor
    /// has no such instruction.
    virtual std::optional<CpuidRegisters> execute(std::uint32_t function) const = 0;
};

} // namespace fern
