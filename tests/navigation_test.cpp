/*
 * Checks that buttons swap one panel for another, with one click sound per press.
 */
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace {
using Navigation = GameFixture;
}

TEST_F(Navigation, TheShopListOpensFromTheMapAndCloses) {
  f().map_box.set_visible(true);
  f().Button14.on_click();
  EXPECT_FALSE(f().map_box.visible());
  EXPECT_TRUE(f().shop_box.visible());
  f().Button15.on_click();
  EXPECT_TRUE(f().map_box.visible());
  EXPECT_FALSE(f().shop_box.visible());
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"1.wav", "1.wav"}));
}

TEST_F(Navigation, ContinuePlaysOnWithTheLoadedHero) {
  // An arbitrary amount that would be lost if continuing replaced the hero in memory with a fresh
  // one.
  g().my.money = 123;
  f().Button39.on_click();
  EXPECT_FALSE(f().start_box.visible());
  EXPECT_TRUE(f().map_box.visible());
  EXPECT_EQ(g().my.money, 123);
  EXPECT_EQ(host.sounds, std::vector<std::string>{"1.wav"});
}
