// A stand-in for MATLAB and Octave, so that the modules also run under the sanitizers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ngg::test {

// What an mxArray* points to in this host.
struct Array {
  enum class Type { kDouble, kComplex, kSparse, kInteger, kLogical, kChar, kCell, kStruct };

  Type type = Type::kDouble;
  int rows = 0;
  int cols = 0;
  std::vector<double> values = {};  // column-major; character codes for text
  std::vector<Array> cells = {};    // of a structure array: element by element, field by field
  std::vector<std::string> fields = {};

  static Array zeros(int rows, int cols);
  static Array scalar(double value) { return row({value}); }
  static Array row(std::vector<double> values);
  static Array text(std::string_view text);
  static Array cellRow(std::vector<Array> cells);

  int size() const { return rows * cols; }
  double& operator[](int i) { return values.at(i); }
  double operator[](int i) const { return values.at(i); }
  double& operator()(int i, int j) { return values.at(i + j * rows); }
  double operator()(int i, int j) const { return values.at(i + j * rows); }
  bool operator==(const Array&) const = default;

  // Cut, or padded with zeros or empty cells.
  Array resized(int newRows, int newCols) const;
  Array as(Type newType) const;
};

struct Outcome {
  std::vector<Array> outputs;
  std::string console;
  std::vector<std::string> warnings;  // their identifiers
  std::string errorId;                // empty after a success
  std::string errorMessage;
  long allocations = 0;  // by the module, host arrays included
};

// Loads a module and calls it. Like a real host, this leaves the module's frames on an error
// without unwinding them. The test fails if the module still holds memory at that point, or when it
// returns. The module's allocation number `failingAllocation` fails; they count from 1.
Outcome callModule(const std::string& name, const std::vector<const Array*>& inputs, int outputs,
                   long failingAllocation = 0);

}  // namespace ngg::test
