#pragma once
// Engine-internal: the parsed form of a template. Game code never includes this header.
#include <nlohmann/json.hpp>

#include "platform/core/Template.h"

namespace pb {

struct Template::Data {
    nlohmann::json root;
};

}  // namespace pb
