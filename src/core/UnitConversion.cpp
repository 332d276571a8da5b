// Cash and duration texts: the unit ladder, one-decimal rounding and the reverse conversion.
#include "core/UnitConversion.h"

#include <cmath>
#include <string_view>

#include "platform/Log.h"

namespace {

// One row of the ladder. Rows must stay in ascending order of divisor, because CashUnit stops at
// the first threshold it does not reach.
struct UnitStep {
  const char* suffix;
  float divisor;  // also the threshold: an amount >= divisor takes this suffix
};

// Each divisor is the 32-bit float nearest to its power of ten.
constexpr UnitStep kLadder[] = {
    {"K", 1e3f},   {"M", 1e6f},   {"B", 1e9f},   {"T", 1e12f},  {"AA", 1e15f},
    {"BB", 1e18f}, {"CC", 1e21f}, {"DD", 1e24f}, {"EE", 1e27f}, {"FF", 1e30f},
    {"GG", 1e33f}, {"HH", 1e36f},
};

const char* const kUnitSyntaxError = "Unit string syntaxe don't correspond";

// x rounded to one decimal: widened to double, tenths rounded half to even.
float RoundToTenth(float x) {
  // Widening comes before the multiplication: 0.35f is slightly under 0.35 and gives 3.4999999
  // here, hence 0.3, while a 32-bit product would round to exactly 3.5 and end as 0.4.
  const double tenths = static_cast<double>(x) * 10.0;
  double rounded = std::floor(tenths);
  const double fraction = tenths - rounded;
  // Exact halves go to the even tenth: 0.25 gives 2.5 and then 0.2, 0.75 gives 7.5 and then 0.8.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  return static_cast<float>(rounded / 10.0);
}

float FromUnit(std::string_view text, float number) {
  for (const UnitStep& step : kLadder)
    if (text == step.suffix) return number * step.divisor;
  // An empty suffix is what CashUnit leaves for amounts below 1000, so it passes without an error.
  if (!text.empty()) eng::Log::Error(kUnitSyntaxError);
  return number;
}

}  // namespace

std::unique_ptr<StringFast> UnitConversion::stringFast;
std::string UnitConversion::unit;

StringFast& UnitConversion::Buffer() {
  // The pointer is tested on each call, so a buffer that was reset through the public member is
  // made again.
  if (!stringFast) stringFast = std::make_unique<StringFast>(32);
  return *stringFast;
}

void UnitConversion::AppendRounded(StringFast& buffer, float value) { buffer.Append(RoundToTenth(value)); }

// Keeps the last row reached, divides, then rounds: 1250 with the symbol reaches K, becomes 1.25,
// rounds to 1.2 and reads "$1.2K".
std::string UnitConversion::CashUnit(float playerCash, bool displayDollardSymbol) {
  unit.clear();
  float divisor = 1.0f;
  for (const UnitStep& step : kLadder) {
    // Written as a negated >= so that NaN, like a negative amount, leaves the loop at once with
    // divisor 1 and no suffix.
    if (!(playerCash >= step.divisor)) break;
    unit = step.suffix;
    divisor = step.divisor;
  }
  StringFast& buffer = Buffer();
  buffer.Clear();
  const float rounded = RoundToTenth(playerCash / divisor);
  if (displayDollardSymbol) buffer.Append("$");
  buffer.Append(rounded).Append(unit);
  return buffer.ToString();
}

std::string UnitConversion::CashUnitWithoutDollars(float playerCash) { return CashUnit(playerCash, false); }

std::string UnitConversion::ToSeconds(float value) {
  StringFast& buffer = Buffer().Clear();
  AppendRounded(buffer, value);
  return buffer.Append("s").ToString();
}

std::string UnitConversion::ToSecondsWithRatio(float value) {
  StringFast& buffer = Buffer().Clear();
  AppendRounded(buffer, value);
  return buffer.Append("/s").ToString();
}

std::string UnitConversion::RoundAndString(float value) {
  StringFast& buffer = Buffer().Clear();
  AppendRounded(buffer, value);
  return buffer.ToString();
}

float UnitConversion::ReturnNumberFromUnit(const std::string& suffix, float number) {
  return FromUnit(suffix, number);
}

// Takes string literals as well as null pointers. Without this overload a null would be converted
// to std::string, which is undefined behaviour.
float UnitConversion::ReturnNumberFromUnit(const char* suffix, float number) {
  if (suffix == nullptr) {
    eng::Log::Error(kUnitSyntaxError);
    return number;
  }
  return FromUnit(suffix, number);
}
