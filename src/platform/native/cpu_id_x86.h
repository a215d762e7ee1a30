#pragma once

#include "platform/cpu_id.h"

namespace fern {

/// The x86 processor's CPUID instruction; other processors have none.
class NativeCpuId final : public CpuId {
public:
    std::optional<CpuidRegisters> execute(std::uint32_t function) const override;
};

} // namespace fern
