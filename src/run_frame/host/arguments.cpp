/*
 * Turns the host's arrays into C++ values, and refuses unsuitable ones with an error that names
 * the input. A reader looks its array up by the name's position in the layout, checks the type,
 * then the range of the elements it will use, and only then converts them. The lookups index
 * arrays_ without a bounds check, so they rely on the constructor having refused a call with too
 * few inputs. Vectors and matrices come out in exactly the requested shape, whatever the size of
 * the host's array.
 */
#include "run_frame/host/arguments.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "run_frame/errors.h"
#include "toolkit/host_arrays.h"
#include "toolkit/text.h"

namespace ngg {
namespace {

bool isRealFullDouble(const mxArray* array) {
  return mxIsDouble(array) && !mxIsComplex(array) && !mxIsSparse(array);
}

// Tests the valid condition, so NaN fails it.
template <class T>
bool within(double value, const Range& range) {
  // Judges the value that a conversion to int would leave: with a range of 0 to 3, both -0.5 and
  // 3.9 pass, as 0 and 3.
  if constexpr (std::is_same_v<T, int>) value = std::trunc(value);
  return range.least <= value && value <= range.most;
}

// The index of the first of the leading `count` values that is out of range, or -1.
template <class T>
int firstOutside(std::span<const double> values, int count, const Range& range) {
  // Values past count are not examined, and running out of values early is no failure.
  for (int i = 0; i < count && i < std::ssize(values); ++i) {
    if (!within<T>(values[i], range)) return i;
  }
  return -1;
}

// Forces the shape: surplus rows and elements are dropped, and missing ones become zero.
template <class T>
Rows<T> cut(Rows<T> rows, int count, int row_length) {
  rows.resize(count);
  for (auto& values : rows) values.resize(row_length);
  return rows;
}

// Spells out the non-finite values, which printf formats would write in lower case.
std::string asTheHostWritesIt(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
  return formatted("%.15g", value);
}

}  // namespace

Arguments::Arguments(const Layout& layout, std::span<const mxArray* const> arrays)
    : layout_(layout), arrays_(arrays) {
  // Inputs are positional, so the first missing one has the index arrays.size(): with 3 arrays
  // given, the message names inputs[3], the fourth. Surplus arrays are not refused here.
  if (length(arrays) < length(layout.inputs)) {
    throw layout.refusal(identifier::kTooFewInputs, layout.inputs[arrays.size()],
                         formatted("missing; this sampler takes %d inputs, but got %d",
                                   length(layout.inputs), length(arrays)));
  }
}

int Arguments::elementCount(std::string_view name) const {
  return fitting(name, mxGetNumberOfElements(doubleArray(name)));
}

int Arguments::rowCount(std::string_view name) const {
  return fitting(name, mxGetM(doubleArray(name)));
}

int Arguments::columnCount(std::string_view name) const {
  return fitting(name, mxGetN(doubleArray(name)));
}

template <class T>
T Arguments::scalar(std::string_view name, const Range& range) const {
  const mxArray* array = arrays_[layout_.position(name)];
  // Wider than doubleArray: a scalar may be of any numeric class, or logical.
  if (!(mxIsNumeric(array) || mxIsLogical(array)) || mxIsComplex(array) || mxIsSparse(array)) {
    throw layout_.refusal(identifier::kInputType, name, "must be a real, full number");
  }
  // Has to precede the read, as an empty array has no value to give.
  if (mxGetNumberOfElements(array) == 0) {
    throw layout_.refusal(identifier::kInputSize, name, "is empty, but must be a number");
  }
  const double value = mxReadScalar(array);
  // Has to precede the cast, since converting NaN or a number beyond the range of int is undefined
  // behaviour.
  if (!within<T>(value, range)) refuseValue(name, "", value, range);
  return static_cast<T>(value);
}

template <class T>
std::vector<T> Arguments::vector(std::string_view name, int count, const Range& range) const {
  const mxArray* array = doubleArray(name);
  const auto host = hostElements(array);
  if (const int i = firstOutside<T>(host, count, range); i >= 0) {
    refuseValue(name, formatted("(%d)", i + 1), host[i], range);
  }
  std::vector<T> values = mxReadVector<T>(array, count, 0, 0);
  // Makes the length exactly count; elements added here are zero.
  values.resize(count);
  return values;
}

template <class T>
Rows<T> Arguments::matrix(std::string_view name, int rows, int cols, const Range& range) const {
  return cut(mxReadMatrix<T>(checkedMatrix<T>(name, rows, cols, range), rows, cols, 0, 0), rows,
             cols);
}

template <class T>
Rows<T> Arguments::transposed(std::string_view name, int rows, int cols, const Range& range) const {
  // rows and cols describe the host's array, so the result has cols rows of length rows: a 4 by 10
  // array gives 10 rows of 4.
  return cut(mxReadTransposed<T>(checkedMatrix<T>(name, rows, cols, range), rows, cols, 0, 0), cols,
             rows);
}

std::string Arguments::text(std::string_view name) const {
  const mxArray* array = arrays_[layout_.position(name)];
  if (!mxIsChar(array)) {
    throw layout_.refusal(identifier::kInputType, name, "must be text (a character array)");
  }
  // MATLAB counts 16-bit characters, and each may take up to three bytes.
  const int capacity = fitting(name, 3 * mxGetNumberOfElements(array) + 1);
  // Room for the longest encoding and the terminator: 10 characters give 31 bytes.
  std::vector<char> buffer(capacity);
  mxGetString(array, buffer.data(), capacity);
  return buffer.data();
}

const mxArray* Arguments::doubleArray(std::string_view name) const {
  const mxArray* array = arrays_[layout_.position(name)];
  if (!isRealFullDouble(array)) {
    throw layout_.refusal(identifier::kInputType, name, "must be a real, full array of doubles");
  }
  return array;
}

const mxArray* Arguments::cellArray(std::string_view name, int count) const {
  const mxArray* cell = arrays_[layout_.position(name)];
  if (!mxIsCell(cell)) throw layout_.refusal(identifier::kInputType, name, "must be a cell array");
  // Surplus cells are accepted.
  if (const int found = fitting(name, mxGetNumberOfElements(cell)); found < count) {
    throw layout_.refusal(
        identifier::kInputSize, name,
        formatted("has %d cells, but needs one for each of the %d documents", found, count));
  }
  return cell;
}

template <class T>
const mxArray* Arguments::checkedMatrix(std::string_view name, int rows, int cols,
                                        const Range& range) const {
  const mxArray* array = doubleArray(name);
  const auto host = hostElements(array);
  const std::size_t m = rowCount(name);
  const int n = std::min(cols, columnCount(name));
  for (int j = 0; j < n; ++j) {
    // The host stores matrices by column, so column j starts at j * m, where m is the array's own
    // row count and not the requested one. With 4 rows, column 2 starts at element 8. Only the
    // part within rows and cols is checked, which is also the part that cut keeps.
    const auto column = host.subspan(j * m, m);
    if (const int i = firstOutside<T>(column, rows, range); i >= 0) {
      refuseValue(name, formatted("(%d,%d)", i + 1, j + 1), column[i], range);
    }
  }
  return array;
}

// At most `count` ids of one cell.
std::vector<int> Arguments::idRow(std::string_view name, const mxArray* cell, int d, int count,
                                  const Range& range) const {
  const mxArray* array = mxGetCell(cell, d);
  // A cell that was never filled comes back as null, and is let through here rather than refused
  // for its type.
  if (array != nullptr && !isRealFullDouble(array)) {
    throw layout_.refusal(
        identifier::kInputType, name,
        std::string(name) + formatted("{%d} must be a real, full array of doubles", d + 1));
  }
  const auto host = hostElements(array);
  if (const int i = firstOutside<int>(host, count, range); i >= 0) {
    refuseValue(name, formatted("{%d}(%d)", d + 1, i + 1), host[i], range);
  }
  std::vector<int> values = mxReadIntVector(array, 0, -1, 0);
  // Unlike vector, this leaves a short row short, so the caller can still see how many ids there
  // were.
  values.resize(std::min<std::size_t>(values.size(), count));
  return values;
}

int Arguments::fitting(std::string_view name, std::size_t size) const {
  // The largest size accepted is INT_MAX - 1, so adding one to it still fits an int.
  if (size >= INT_MAX) {
    throw layout_.refusal(identifier::kInputSize, name,
                          formatted("has a size of %zu, but must stay below %d", size, INT_MAX));
  }
  return static_cast<int>(size);
}

// The subscript is empty for scalars and otherwise in the host's notation, giving a message such
// as "name(3) is NaN, but ...". The range's requirement must therefore read on from "but", and the
// same goes for the reason given to refuseShortRow.
void Arguments::refuseValue(std::string_view name, const std::string& subscript, double value,
                            const Range& range) const {
  throw layout_.refusal(identifier::kInputValue, name,
                        std::string(name) + subscript + " is " + asTheHostWritesIt(value) +
                            ", but " + range.requirement);
}

void Arguments::refuseShortRow(std::string_view name, int d, int found,
                               const std::string& reason) const {
  throw layout_.refusal(
      identifier::kInputSize, name,
      std::string(name) + formatted("{%d} has %d elements, but ", d + 1, found) + reason);
}

// The templates are defined in this file, so other files can link only the instantiations listed
// here. Reading another element type needs a line of its own.
template int Arguments::scalar(std::string_view, const Range&) const;
template double Arguments::scalar(std::string_view, const Range&) const;
template std::vector<int> Arguments::vector(std::string_view, int, const Range&) const;
template std::vector<double> Arguments::vector(std::string_view, int, const Range&) const;
template Rows<int> Arguments::matrix(std::string_view, int, int, const Range&) const;
template Rows<double> Arguments::matrix(std::string_view, int, int, const Range&) const;
template Rows<int> Arguments::transposed(std::string_view, int, int, const Range&) const;
template Rows<double> Arguments::transposed(std::string_view, int, int, const Range&) const;

}  // namespace ngg
