/*
 * Formats in two passes: one to measure the text and one to write it into a string of that size.
 */
#include "toolkit/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace ngg {

std::string formatted(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  const int length = std::vsnprintf(nullptr, 0, format, values);
  va_end(values);

  std::string text(std::max(length, 0), '\0');
  // The first pass used up the list.
  va_start(values, format);
  std::vsnprintf(text.data(), text.size() + 1, format, values);
  va_end(values);
  return text;
}

}  // namespace ngg
