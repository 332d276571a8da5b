// Cash and duration texts (1.2K, $3.5M, 2.2s, 1.5/s) built in one shared buffer.
#pragma once

#include <memory>
#include <string>

#include "core/StringFast.h"

// Static text formatter. Every operation clears the shared buffer, writes into it and returns
// a new string that stays valid after the next call. Not reentrant: main thread only.
//
// Numbers are rounded to one decimal (in double precision, exact halves to even) and written
// with StringFast's number writer. Cash amounts take the last suffix of the ladder
// K, M, B, T, AA, BB, ... HH (powers of a thousand) whose threshold they reach, compared and
// divided in 32-bit floats.
class UnitConversion {
 public:
  // "$" when displayDollardSymbol is set, then the rounded amount over its divisor, then the
  // suffix. Negative amounts get no suffix.
  static std::string CashUnit(float playerCash, bool displayDollardSymbol);
  static std::string CashUnitWithoutDollars(float playerCash);
  // Rounded value followed by "s".
  static std::string ToSeconds(float value);
  // Rounded value followed by "/s".
  static std::string ToSecondsWithRatio(float value);
  // Rounded value alone.
  static std::string RoundAndString(float value);

  // number times the divisor of the ladder suffix (exact, case-sensitive; 32-bit product).
  // An empty suffix returns number silently; any other text, or a null pointer (no string at
  // all), logs "Unit string syntaxe don't correspond" and returns number.
  static float ReturnNumberFromUnit(const std::string& suffix, float number);
  static float ReturnNumberFromUnit(const char* suffix, float number);

  // The shared buffer, created with a capacity of 32 characters on first use; only grows.
  static std::unique_ptr<StringFast> stringFast;
  // The suffix chosen by the latest cash conversion ("" below 1000).
  static std::string unit;

 private:
  static StringFast& Buffer();
  static void AppendRounded(StringFast& buffer, float value);
};
