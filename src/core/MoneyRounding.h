// Rounding of money amounts, shared by the wallet and the upgrade price lists.
#pragma once

// The nearest multiple of 100, exact halves to the even hundred (1050 -> 1000, 1150 -> 1200).
float RoundToHundred(float value);
