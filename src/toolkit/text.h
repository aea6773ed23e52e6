#pragma once

#include <functional>
#include <string>

namespace ngg {

// Somewhere to send a line of text.
using LineSink = std::function<void(const std::string&)>;

// printf into a string.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...);

}  // namespace ngg
