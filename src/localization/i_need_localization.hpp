#pragma once

#include <string>
#include <vector>

namespace Zarvo {

/// A component whose texts come from the phrase table says which keys it needs from every
/// language file, so the files can be checked for them.
class INeedLocalization {
  public:
    virtual ~INeedLocalization() = default;
    virtual std::vector<std::string> RequriedLocalizationKeys() const = 0;
};

}  // namespace Zarvo
