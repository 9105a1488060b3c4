#pragma once
#include <cstdint>

namespace platform {

// The game's one random generator: random(n) is uniform in 0..n-1, and 0 for n <= 0.
class Random {
 public:
  virtual ~Random() = default;
  virtual int random(int n) = 0;
};

// A small, fast, well-mixed generator (xoshiro128**), deterministic for a given seed.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) { reseed(seed); }
  void reseed(std::uint64_t seed);
  int random(int n) override;

 private:
  std::uint32_t next();
  std::uint32_t s_[4];
};

// A seed from the clock, for a normal start.
std::uint64_t clock_seed();

}  // namespace platform
