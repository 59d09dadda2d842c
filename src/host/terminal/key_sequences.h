#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/alt_key.h"
#include "model/key.h"

namespace vyne::host {

// The key a byte sequence of the terminal stands for: control characters
// that the viewer reads as other codes, and the escape sequences of the
// extended keys.
std::optional<Key> keyForSequence(std::string_view bytes);

}  // namespace vyne::host
