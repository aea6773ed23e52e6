// Extreme and corrupt inputs. NGG_STRESS=<factor> in the environment runs that many times as many.
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "support/samplers.h"

namespace ngg::test {
namespace {

// Without the variable the count is used as it is. A value that does not start with a number makes
// std::stoi throw.
int scaled(int count) {
  const char* factor = std::getenv("NGG_STRESS");
  return count * (factor == nullptr ? 1 : std::stoi(factor));
}

class Dice {
 public:
  explicit Dice(int seed) : engine_(seed) {}

  // Gives 0 to n - 1, so n must be positive. The standard fixes the output of mt19937 but not that
  // of its distributions, so taking the remainder gives a seed the same meaning on every platform.
  int below(int n) { return static_cast<int>(engine_() % n); }
  template <class T>
  T among(const std::vector<T>& choices) {
    return choices[below(length(choices))];
  }

 private:
  std::mt19937 engine_;
};

Scenario raggedScenario(Dice& dice) {
  // Braced initialisers are evaluated from left to right, so the dice are thrown in a fixed order.
  // Moving a field or adding a throw changes the scenario behind every seed.
  Scenario scenario{.lengths = std::vector<int>(1 + dice.below(6)),
                    .V = dice.among<int>({1, 3, 20}),
                    .planted = 1,
                    .topics = dice.among<int>({1, 2, 9}),
                    .sources = dice.among<int>({1, 2, 4}),
                    .groups = dice.among<int>({1, 2, 3})};
  // Zero is listed twice, so about a third of the documents come out empty, apart from the first.
  for (int& words : scenario.lengths) words = dice.among<int>({0, 0, 1, 2, 7, 25});
  scenario.lengths[0] += 1;  // a collapsed sampler needs a word
  return scenario;
}

double corruptValue(double value, Dice& dice) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // Many of these lie on an edge: 2147483647 is the largest int and 2147483648 one past it,
  // -2147483649 is one below the smallest, 5e-324 is the smallest positive double, and 1 - 1e-16
  // is still just under 1.
  return dice.among<double>({0,
                             -1,
                             1,
                             2,
                             0.5,
                             value + 1,
                             value - 1,
                             -value,
                             1000,
                             5e-324,
                             1e-300,
                             1e-20,
                             1 - 1e-16,
                             1e20,
                             1e300,
                             1.7e308,
                             -1e300,
                             2147483647,
                             2147483648.,
                             -2147483649.,
                             kInfinity,
                             -kInfinity,
                             std::numeric_limits<double>::quiet_NaN()});
}

void corrupt(Array& array, Dice& dice) {
  using enum Array::Type;
  // Of ten outcomes, 0 changes the type, 1 and 2 the size, 3 every value and the other six a
  // single value.
  const int kind = dice.below(10);
  if (kind == 0) {
    array = array.as(dice.among<Array::Type>({kDouble, kComplex, kSparse, kLogical, kCell}));
  } else if (kind <= 2 || array.size() == 0) {
    // Empty arrays always end up here, as they have no element to pick. The new size runs from 0
    // to one row and two columns more than before.
    array = array.resized(dice.below(array.rows + 2), dice.below(array.cols + 3));
  } else if (array.type == kCell) {
    // Goes into one cell and throws again, so a cell's contents can change in type or size as well
    // as in value.
    corrupt(array.cells[dice.below(array.size())], dice);
  } else if (kind == 3) {
    std::ranges::fill(array.values, corruptValue(array[0], dice));
  } else {
    double& value = array[dice.below(array.size())];
    value = corruptValue(value, dice);
  }
}

// A call may well ask for a billion sweeps or new jumps, but this test has no time for it.
void keepShort(Call& call) {
  for (const char* name : {"burnin", "numSamples", "lag", "maxExJ"}) {
    // Only values that would be accepted and slow are lowered. Negative, infinite, NaN and larger
    // ones stay, so that the module's own checks still meet them.
    std::vector<double>& values = call[name].values;
    if (!values.empty() && 20 < values[0] && values[0] <= 2147483647) values[0] = 20;
  }
}

using Stress = PerSampler;
INSTANTIATE_TEST_SUITE_P(All, Stress, testing::ValuesIn(samplerNames()), bySampler);

TEST_P(Stress, ExtremeSettingsOnTinyCorporaGiveSoundResults) {
  for (int seed = 0; seed < scaled(6); ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Dice dice(seed);
    Call call(GetParam(), raggedScenario(dice));
    // The seed picks the entry, so the six seeds of an unscaled run cover each value of a once.
    call.set("a", std::array{0.001, 0.95, 0.05, 0.7, 0.3, 0.85}[seed % 6]);
    call.set("eta", dice.among<double>({0.001, 0.1, 5}));
    call.set("maxExJ", dice.among<int>({1, 2, 30}));
    const Result result = call.set("lag", 40).sweeps(0, 8).run(seed);
    ASSERT_EQ(result.errorMessage, "") << "which includes any result that is not finite";
    for (const Named& sample : result.samples) expectCountsAgree(call, sample);
    // A saved sample has to be a valid starting state, so the last one is fed back in for another
    // sweep.
    EXPECT_EQ(call.continueFrom(result.samples.back()).sweeps(1, 0).run().errorMessage, "");
  }
}

TEST_P(Stress, CorruptInputsEitherRunOrAreRefused) {
  int ran = 0;
  for (int seed = 0; seed < scaled(300); ++seed) {
    Dice dice(seed);
    Call call(GetParam(), raggedScenario(dice));
    // Corrupting the output setting may switch the log on, so its path must lead somewhere
    // harmless.
    call["logPath"] = Array::text("/dev/null");
    for (int count = 1 + dice.below(3); count > 0; --count) {
      const std::string name(dice.among(call.sampler->layout.inputs));
      if (name != "logPath") corrupt(call[name], dice);  // that would write files anywhere
    }
    keepShort(call);
    const Result result = call.run(seed);
    ran += static_cast<int>(result.errorId.empty());
    ASSERT_THAT(result.errorId, testing::AnyOf("", testing::StartsWith("ngg:")));
    // These two identifiers also begin with "ngg:", but they would mean that the checks let a bad
    // input through to the code behind them.
    ASSERT_THAT(result.errorId, testing::Not(testing::AnyOf("ngg:internal", "ngg:outOfMemory")))
        << "seed " << seed << ": " << result.errorMessage;
  }
  // More than a tenth of the calls must succeed, 30 of 300 in an unscaled run.
  EXPECT_GT(ran, scaled(30)) << "too few calls get past the checks to test anything else";
}

}  // namespace
}  // namespace ngg::test
