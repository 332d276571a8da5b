// The short sound effects the game can play, all synthesised at start-up.
#pragma once

namespace eng {

enum class SoundId {
  PlatePickup,
  PlateStack,
  Serve,
  Coin,
  CashIn,
  Unlock,
  Purchase,
  ButtonTap,
  TypeTick,
};

// Number of values of SoundId.
inline constexpr int kSoundCount = 9;

// Sample rate of every synthesised effect and of the mixer's output, in frames per second.
inline constexpr int kAudioSampleRate = 48000;

}  // namespace eng
