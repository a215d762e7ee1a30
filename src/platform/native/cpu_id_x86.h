#pragma once

#include "platform/cpu_id.h"

namespace fern {

/// The processor's own identification instruction; on other processors the defaults.
class NativeCpuId final : public CpuId {
public:
    CpuIdentity query() const override;
};

} // namespace fern
