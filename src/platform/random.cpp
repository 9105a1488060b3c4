/*
 * Expands a 64-bit seed into four 32-bit words of state and draws bounded whole numbers from them,
 * so equal seeds give equal sequences.
 */
#include "platform/random.h"

#include <time.h>

namespace platform {

static std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Two splitmix outputs in a row differ, so they cannot both be zero: the state never starts as
// four zeros, from which next() would return 0 forever.
void SeededRandom::reseed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (int i = 0; i < 4; i += 2) {
    std::uint64_t v = splitmix(x);
    s_[i] = static_cast<std::uint32_t>(v);
    s_[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
}

static inline std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SeededRandom::next() {
  std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int SeededRandom::random(int n) {
  if (n <= 0) return 0;
  // Rejection keeps every outcome equally likely.
  std::uint32_t bound = static_cast<std::uint32_t>(n);
  // The largest multiple of bound that fits in 32 bits. For n = 10 it is 4294967290, so the six
  // values from there up are drawn again.
  std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
  std::uint32_t v;
  do v = next();
  while (v >= limit);
  return static_cast<int>(v % bound);
}

std::uint64_t clock_seed() {
  timespec mono{}, real{};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  clock_gettime(CLOCK_REALTIME, &real);
  return (static_cast<std::uint64_t>(real.tv_sec) * 1000000007ULL + static_cast<std::uint64_t>(real.tv_nsec)) ^
         (static_cast<std::uint64_t>(mono.tv_nsec) << 21);
}

}  // namespace platform
