#pragma once
#include <string>

namespace pb {

/// Number formatting for labels.
class TextFormat {
  public:
    /// A whole number with commas between groups of three digits: 12345 → "12,345", -1000 → "-1,000".
    static std::string Thousands(long long value);
};

}  // namespace pb
