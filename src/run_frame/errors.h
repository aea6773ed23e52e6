// The identifiers under which errors and warnings reach the host.
#pragma once

namespace ngg::identifier {

inline constexpr const char* kTooFewInputs = "ngg:tooFewInputs";
inline constexpr const char* kTooManyOutputs = "ngg:tooManyOutputs";
inline constexpr const char* kInputType = "ngg:inputType";
// Covers missing elements and cells as well as sizes that do not fit an int.
inline constexpr const char* kInputSize = "ngg:inputSize";
// For a single value outside its range, whereas kInputCounts is for values that pass on their own
// but contradict the labels or tables.
inline constexpr const char* kInputValue = "ngg:inputValue";
inline constexpr const char* kInputCounts = "ngg:inputCounts";
inline constexpr const char* kTwoPeriods = "ngg:twoPeriods";
inline constexpr const char* kEmptyTopics = "ngg:emptyTopics";
inline constexpr const char* kLogOpen = "ngg:logOpen";
inline constexpr const char* kLogWrite = "ngg:logWrite";
inline constexpr const char* kNotFinite = "ngg:notFinite";
inline constexpr const char* kOutOfMemory = "ngg:outOfMemory";
inline constexpr const char* kInternal = "ngg:internal";

}  // namespace ngg::identifier
