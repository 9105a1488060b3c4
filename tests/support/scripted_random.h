#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/random.h"

// A random generator told the exact draws to expect, in order: random(n) must be asked with
// the expected n, and any draw not in the script fails the test.
class ScriptedRandom final : public platform::Random {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<std::pair<int, int>> draws) : draws_(draws) {}
  ~ScriptedRandom() override { EXPECT_TRUE(draws_.empty()) << draws_.size() << " expected draws were not made"; }

  void expect(int n, int result) { draws_.emplace_back(n, result); }
  // Once the expected draws are made, further draws come from a seeded generator unchecked: for
  // a test of one rule that hands over to another (a step that starts a battle).
  void then_free(std::uint64_t seed) { free_.emplace(seed); }
  void checked_again() { free_.reset(); }
  // The ranges of the unchecked draws, in order.
  const std::vector<int>& free_draws() const { return free_draws_; }
  bool done() const { return draws_.empty(); }

  int random(int n) override {
    if (draws_.empty() && free_) {
      free_draws_.push_back(n);
      return free_->random(n);
    }
    if (draws_.empty()) {
      ADD_FAILURE() << "unexpected draw random(" << n << ")";
      return 0;
    }
    auto [want_n, result] = draws_.front();
    draws_.pop_front();
    EXPECT_EQ(n, want_n) << "draw asked with the wrong range";
    return result;
  }

 private:
  std::deque<std::pair<int, int>> draws_;
  std::optional<platform::SeededRandom> free_;
  std::vector<int> free_draws_;
};
