/*
 * Runs a module's mexFunction inside the test process, with the mx and mex functions it calls
 * implemented on plain Array values. callModule resets one global record, enters the module behind
 * a jump point, then collects the outputs, console text, warnings or error from that record. The
 * flag inModule says whose allocation is under way: the replaced operator new and delete count
 * blocks while it is set, and InHost clears it for the host's own work. Since record and flag are
 * global, calls must not nest or overlap.
 */
#include "support/host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mex.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <new>
#include <stdexcept>
#include <utility>

namespace ngg::test {

using enum Array::Type;

Array Array::zeros(int rows, int cols) {
  return {kDouble, rows, cols, std::vector<double>(static_cast<std::size_t>(rows) * cols)};
}

Array Array::row(std::vector<double> values) {
  return {kDouble, 1, static_cast<int>(values.size()), std::move(values)};
}

Array Array::text(std::string_view text) { return row({text.begin(), text.end()}).as(kChar); }

Array Array::cellRow(std::vector<Array> cells) {
  return {kCell, 1, static_cast<int>(cells.size()), {}, std::move(cells)};
}

// Numbers keep their row and column: a 2 by 2 array with the values 1, 2, 3, 4 becomes 1, 2, 0, 3,
// 4, 0 at 3 by 2. Cells are cut or padded in linear order instead, so they keep their places only
// while the number of rows stays the same or the array is a row.
Array Array::resized(int newRows, int newCols) const {
  Array result = zeros(newRows, newCols).as(type);
  if (type == kCell) {
    result.cells = cells;
    result.cells.resize(result.size());
    return result;
  }
  for (int i = 0; i < std::min(rows, newRows); ++i) {
    for (int j = 0; j < std::min(cols, newCols); ++j) result(i, j) = (*this)(i, j);
  }
  return result;
}

Array Array::as(Type newType) const {
  Array result = *this;
  result.type = newType;
  result.values.resize(size());
  result.cells.resize(newType == kCell ? size() : 0);
  return result;
}

namespace {

// The host's functions take no context, so the call in progress is global.
struct {
  Outcome outcome;
  std::deque<Array> created;
  std::jmp_buf errorExit;
  // Allocations are numbered from 1, so 0 lets them all succeed.
  long failingAllocation = 0;
  long liveBlocks = 0;
} current;
bool inModule = false;

// While one of these lives, allocations are the host's own.
class InHost {
 public:
  // Saving the earlier flag lets guards nest: an inner one puts back false, and only the outermost
  // returns to the module's state.
  InHost() : wasInModule_(std::exchange(inModule, false)) {}
  ~InHost() { inModule = wasInModule_; }
  InHost(const InHost&) = delete;
  InHost& operator=(const InHost&) = delete;

 private:
  bool wasInModule_;
};

bool allocationFails() {
  // The order matters: outside the module the count does not advance, so the host's own
  // allocations never shift the numbering.
  return inModule && ++current.outcome.allocations == current.failingAllocation;
}

// Counts as one allocation of the module, however many the host needs to build the array. A deque
// does not move its elements when it grows at the end, so pointers handed out earlier stay valid.
template <class Make>
mxArray* create(Make make) {
  if (allocationFails()) return nullptr;
  const InHost inHost;
  return &current.created.emplace_back(make());
}

Array& array(mxArray* pointer) { return *static_cast<Array*>(pointer); }
const Array& array(const mxArray* pointer) { return *static_cast<const Array*>(pointer); }

bool isOneOf(const mxArray* pointer, std::initializer_list<Array::Type> types) {
  return std::ranges::find(types, array(pointer).type) != types.end();
}

// A real host may crash on any of these misuses.
void require(bool condition, const char* misuse) {
  if (condition) return;
  std::fprintf(stderr, "the module called %s\n", misuse);
  std::abort();
}

// Text beyond 4095 characters is cut. The guard keeps the growth of the string out of the module's
// count.
void append(std::string& text, const char* format, std::va_list values) {
  const InHost inHost;
  std::array<char, 4096> buffer{};
  std::vsnprintf(buffer.data(), buffer.size(), format, values);
  text += buffer.data();
}

using Entry = void (*)(int, mxArray**, int, const mxArray**);

// The handle is never closed, so static data of a module lives on from one call to the next.
Entry load(const std::string& name) {
  void* module = dlopen((NGG_MODULE_FOLDER "/" + name + ".mex").c_str(), RTLD_NOW);
  if (module == nullptr) throw std::runtime_error(dlerror());
  return reinterpret_cast<Entry>(dlsym(module, "mexFunction"));
}

// setjmp needs a frame that is still active when the error jumps back. This one changes no local
// variable after setjmp, so nothing has an indeterminate value after the jump.
[[gnu::noinline]] void enter(Entry entry, int nlhs, mxArray** plhs, int nrhs,
                             const mxArray** prhs) {
  inModule = true;
  if (setjmp(current.errorExit) == 0) entry(nlhs, plhs, nrhs, prhs);
  inModule = false;
}

}  // namespace

Outcome callModule(const std::string& name, const std::vector<const Array*>& inputs, int outputs,
                   long failingAllocation) {
  const Entry entry = load(name);
  std::vector<const mxArray*> prhs(inputs.begin(), inputs.end());
  std::vector<mxArray*> plhs(std::max(outputs, 1));  // exactly, so that one more is an overflow
  current.outcome = {};
  current.failingAllocation = failingAllocation;
  current.liveBlocks = 0;

  enter(entry, outputs, plhs.data(), static_cast<int>(prhs.size()), prhs.data());

  // An error skips the destructors in the module's frames, so whatever those still own shows up
  // here as a count above zero.
  EXPECT_EQ(current.liveBlocks, 0) << name << " left memory behind";
  if (current.outcome.errorId.empty()) {
    // The pointers lead into `created`, so the arrays must be moved out before it is cleared. A
    // module that succeeds must have set every slot, the first one even when no output was asked
    // for.
    for (mxArray* output : plhs) current.outcome.outputs.push_back(std::move(array(output)));
  }
  current.created.clear();
  return std::move(current.outcome);
}

}  // namespace ngg::test

using namespace ngg::test;

// These count a module's allocations and make one fail. Inlined, they draw a false warning about
// mixing new and free.
[[gnu::noinline]] void* operator new(std::size_t size) {
  // The failure throws before the block is counted, so a failed allocation leaves liveBlocks as it
  // was.
  void* block = allocationFails() ? nullptr : std::malloc(size);
  if (block == nullptr) throw std::bad_alloc();
  current.liveBlocks += static_cast<int>(inModule);
  return block;
}

// This form takes no number and so never fails on request, but its blocks count as live.
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  current.liveBlocks += static_cast<int>(inModule);
  return std::malloc(size);
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  // The count balances only if a block is freed under the same flag as it was allocated. Deleting
  // null frees nothing and must not count.
  current.liveBlocks -= static_cast<int>(inModule && block != nullptr);
  std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept { operator delete(block); }

int mexPrintf(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  append(current.outcome.console, format, values);
  va_end(values);
  return 0;
}

void mexWarnMsgIdAndTxt(const char* id, const char* /*format*/, ...) {
  const InHost inHost;
  current.outcome.warnings.emplace_back(id);
}

// Never returns. The flag is cleared first, so that storing the identifier is not charged to the
// module, and va_end has to come before the jump, which skips all that follows it.
void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  inModule = false;
  current.outcome.errorId = id;
  std::va_list values;
  va_start(values, format);
  append(current.outcome.errorMessage, format, values);
  va_end(values);
  std::longjmp(current.errorExit, 1);
}

// Complex and sparse arrays count as double too, so a module must rule them out separately before
// it calls mxGetPr.
bool mxIsDouble(const mxArray* a) { return isOneOf(a, {kDouble, kComplex, kSparse}); }
bool mxIsNumeric(const mxArray* a) { return mxIsDouble(a) || isOneOf(a, {kInteger}); }
bool mxIsComplex(const mxArray* a) { return isOneOf(a, {kComplex}); }
bool mxIsSparse(const mxArray* a) { return isOneOf(a, {kSparse}); }
bool mxIsLogical(const mxArray* a) { return isOneOf(a, {kLogical}); }
bool mxIsChar(const mxArray* a) { return isOneOf(a, {kChar}); }
bool mxIsCell(const mxArray* a) { return isOneOf(a, {kCell}); }

size_t mxGetM(const mxArray* a) { return array(a).rows; }
size_t mxGetN(const mxArray* a) { return array(a).cols; }
size_t mxGetNumberOfElements(const mxArray* a) { return array(a).size(); }

double* mxGetPr(const mxArray* a) {
  require(isOneOf(a, {kDouble}), "mxGetPr on what is not real, full and double");
  return const_cast<double*>(array(a).values.data());
}

double mxGetScalar(const mxArray* a) {
  require(array(a).size() > 0 && !isOneOf(a, {kCell, kStruct}), "mxGetScalar on no number");
  return array(a)[0];
}

mxArray* mxGetCell(const mxArray* a, mwIndex index) {
  require(mxIsCell(a) && index < array(a).size(), "mxGetCell on no cell");
  return const_cast<Array*>(&array(a).cells[index]);
}

int mxGetString(const mxArray* a, char* buffer, mwSize capacity) {
  // The capacity includes the terminator: a text of 5 characters needs room for 6.
  require(mxIsChar(a) && array(a).size() < capacity, "mxGetString on no text, or without room");
  for (const double code : array(a).values) *buffer++ = static_cast<char>(code);
  *buffer = '\0';
  return 0;
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity /*real*/) {
  return create([&] { return Array::zeros(static_cast<int>(m), static_cast<int>(n)); });
}

mxArray* mxCreateCellMatrix(mwSize m, mwSize n) {
  return create([&] { return Array::cellRow(std::vector<Array>(m * n)); });
}

mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int count, const char** names) {
  return create([&] {
    return Array{.type = kStruct,
                 .rows = static_cast<int>(m),
                 .cols = static_cast<int>(n),
                 .cells = std::vector<Array>(m * n * count),
                 .fields = {names, names + count}};
  });
}

void mxSetCell(mxArray* a, mwIndex index, mxArray* value) {
  const InHost inHost;
  // The value is moved, not copied. What remains of it stays in `created` until the call ends, so
  // the module must not use its contents again.
  array(a).cells.at(index) = std::move(array(value));
}

void mxSetField(mxArray* a, mwIndex index, const char* name, mxArray* value) {
  const std::vector<std::string>& fields = array(a).fields;
  const auto field = std::ranges::find(fields, std::string_view(name));
  require(field != fields.end(), "mxSetField with an unknown name");
  // The fields of one element lie side by side: with 3 fields, field 1 of element 2 is cell 2 * 3
  // + 1 = 7.
  mxSetCell(a, index * std::ssize(fields) + (field - fields.begin()), value);
}
