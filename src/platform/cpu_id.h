#pragma once

#include <string>

namespace fern {

/// What the processor says about itself.
struct CpuIdentity {
    std::string vendor; ///< at most 12 characters, e.g. "GenuineIntel"; empty without an answer
    unsigned type = 4;  ///< the family field, 0 to 15, without the extended family bits
};

/// The processor identification, asked once when the program starts.
class CpuId {
public:
    virtual ~CpuId() = default;
    virtual CpuIdentity query() const = 0;
};

} // namespace fern
