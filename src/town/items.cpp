/*
 * Carries out the use of an item. item_useClick checks the selection and the open shop, then
 * use_item settles any fee and question, picks an effect from a table and finishes the job. An
 * effect works on a Use: it changes the hero directly, leaves its closing line in text and returns
 * whether the item is used up. Removal, payment, the closing line and the new list come after the
 * effect and are skipped when the item is kept.
 */
#include "town/items.h"

#include <array>

#include "text/cp932.h"
#include "town/inn.h"
#include "town/inventory.h"
#include "ui/message.h"
#include "ui/sound.h"
#include "ui/status.h"

namespace town {

using game::tmy;
using text::dec;

namespace {

// kept makes use_item return at once: no fee is taken, the item stays, and text is not shown. An
// effect that returns it must have said everything itself.
enum class After { used_up, kept };

// One use of an item, as the effects see it. `text` is the closing line, typed without a pause
// once the item is used up; an effect that tells its own story leaves it empty.
struct Use {
  // The references point into the live game, so what an effect writes takes hold immediately. A
  // Use must not outlive the use_item call that built it.
  ui::Game& g;
  tmy& my;
  int n;
  const game::titem& item;
  // Kind 18 turns it into 20, 40 or 60 of life; kinds 20 and 21 add it to a maximum as it is.
  int r;  // 1..3, drawn on every use
  std::string text;

  const std::string& hero() const { return my.hero_name; }
  const std::string& pet() const { return my.pet_name; }
  const std::string& name() const { return item.name; }
  bool has_pet() const { return my.item_count[pet_item] == 1; }
  void say(const std::string& s) { ui::show_message(g, s); }
};

using Effect = After (*)(Use&);

// An item that only shows itself stays where it is.
After keep_saying(Use& u, const std::string& s) {
  // use_item does not refill the list for a kept item, so it is done here. This also drops the
  // selection, and the player has to press the row again before another use. Kind 23 does not come
  // through here and leaves the row selected.
  u.say(s);
  refill_item_list(u.g);
  return After::kept;
}

// Pet care needs a pet; without one the item stays.
After pet_gain(Use& u, std::int32_t tmy::*field, int amount, const char* what) {
  if (!u.has_pet()) {
    ui::play_sound(u.g, "off1.wav");
    return keep_saying(u, "ペットがいないので使えません");
  }
  // what is appended to the pet's name and already contains the number, so it has to agree with
  // amount: kind 28 adds 2 and its text says 2.
  u.my.*field += amount;
  u.text = u.pet() + what;
  return After::used_up;
}

// The step is fixed at 1 because the texts passed in say so.
After raise(Use& u, std::int32_t tmy::*field, const char* text) {
  u.my.*field += 1;
  u.text = text;
  return After::used_up;
}

// clang-format off
// Ordinary items, by kind 0..31. v is the item's value.
const std::array<Effect, 32> ordinary = {
  /*  0 */ [](Use& u) { const int n = u.item.value * 10; u.my.hp += n;      u.text = u.hero() + "のＨｐが" + dec(n) + "回復した。"; return After::used_up; },
  /*  1 */ [](Use& u) { const int n = u.item.value * 20; u.my.hp += n;      u.text = u.hero() + "Ｈｐが" + dec(n) + "回復した。"; return After::used_up; },
  /*  2 */ [](Use& u) { const int n = u.item.value * 5;  u.my.mp += n;      u.text = u.hero() + "のＭｐが" + dec(n) + "回復した。"; return After::used_up; },
  /*  3 */ [](Use& u) { const int n = u.item.value * 10; u.my.mp += n;      u.text = u.hero() + "のＭｐが" + dec(n) + "回復した。"; return After::used_up; },
  /*  4 */ [](Use& u) { const int n = u.item.value * 5;  u.my.spirits += n; u.text = u.hero() + "の精霊を" + dec(n) + "引き出した。"; return After::used_up; },
  /*  5 */ [](Use& u) { const int n = u.item.value * 10; u.my.spirits += n; u.text = u.hero() + "の精霊を" + dec(n) + "引き出した。"; return After::used_up; },
  /*  6 */ [](Use& u) { const int n = u.item.value * 100; u.my.money += n;  u.text = "お金を" + dec(n) + "円手に入れた。"; return After::used_up; },
  /*  7 */ [](Use& u) { u.my.stars += u.item.value; u.text = "星を" + dec(u.item.value) + "個に入れた。"; return After::used_up; },
  /*  8 */ [](Use& u) { return keep_saying(u, u.name() + "のフィギュアだ････いざと言うときにこの人形が助けに来てくれればいいね"); },
  /*  9 */ [](Use& u) { return raise(u, &tmy::luck, "【運が1上がった。"); },
  /* 10 */ [](Use& u) { return raise(u, &tmy::atk, "【攻撃力】が1上がった。"); },
  /* 11 */ [](Use& u) { return raise(u, &tmy::mag, "【魔力】が1上がった。"); },
  /* 12 */ [](Use& u) { return raise(u, &tmy::def, "【防御力】が1上がった。"); },
  /* 13 */ [](Use& u) { return raise(u, &tmy::attr_sun, "<太陽>の属性が1上がった。"); },
  /* 14 */ [](Use& u) { return raise(u, &tmy::attr_water, "<水>の属性が1上がった。"); },
  /* 15 */ [](Use& u) { return raise(u, &tmy::attr_magic, "<魔>の属性が1上がった。"); },
  /* 16 */ [](Use& u) { return raise(u, &tmy::attr_angel, "<天使>の属性が1上がった。"); },
  /* 17 */ [](Use& u) { u.text = "何も起こらなかった"; return After::used_up; },
  /* 18 */ [](Use& u) { const int n = u.r * 20; u.my.life += n; u.text = u.hero() + "の【寿命】が" + dec(n) + "増えた!!"; return After::used_up; },
  /* 19 */ [](Use& u) { u.my.hp = u.my.max_hp; u.my.mp = u.my.max_mp; u.my.hero_state = 0; u.text = u.hero() + "は完全回復した"; return After::used_up; },
  /* 20 */ [](Use& u) { u.my.max_hp += u.r; u.text = u.hero() + "の【最大Ｈｐ】が" + dec(u.r) + "上がった!!"; return After::used_up; },
  /* 21 */ [](Use& u) { u.my.max_mp += u.r; u.text = u.hero() + "の【最大Ｍｐ】が" + dec(u.r) + "上がった!!"; return After::used_up; },
  /* 22 */ [](Use& u) {
    // Only the maxima rise; the current Hp and Mp stay as they are, unlike kind 19, which fills
    // them.
    u.my.max_hp += 5;
    u.my.max_mp += 5;
    u.say("【最大Hp】が5上がった");
    u.say("【最大Mp】も5上がった");
    u.text = u.hero() + "は【スペシャリスト】の能力を引き継いだ！";
    return After::used_up;
  },
  /* 23 */ [](Use& u) { u.say("何も起きなかった････"); return After::kept; },
  /* 24 */ [](Use& u) {
    u.say("ﾋﾟｱﾆｽﾄ･ﾅｲﾄ･ﾌｸﾗの演奏がどこからともなく聞こえる････\r" + u.name() + "の曲だ････");
    u.say("眠ってしまった・・・・");
    // dream shows its own texts, so text stays empty. The gain goes straight to the hero.
    dream(u.g, lullaby_dreams);
    return After::used_up;
  },
  /* 25 */ [](Use& u) { return keep_saying(u, "これはアナタのペットとの絆です"); },
  /* 26 */ [](Use& u) { return pet_gain(u, &tmy::pet_str, 1, "の【強さ】が1上がった"); },
  /* 27 */ [](Use& u) { return pet_gain(u, &tmy::pet_wis, 1, "の【賢さ】が1上がった"); },
  /* 28 */ [](Use& u) { return pet_gain(u, &tmy::pet_life, 2, "の【生命】が2上がった"); },
  /* 29 */ [](Use& u) { return pet_gain(u, &tmy::pet_friendship, 1, "の【友情】が1上がった"); },
  /* 30 */ [](Use& u) {
    u.say("以前のペットの力の一部を継承した");
    u.my.atk += 1;
    u.my.mag += 1;
    u.my.def += 1;
    u.text = "【攻撃】が1上がった\r【魔力】が1上がった\r【防御】が1上がった";
    return After::used_up;
  },
  /* 31 */ [](Use& u) { u.my.play_ticks += 1; u.text = "おうちの【植物】が喜んだ"; return After::used_up; },
};

// Swords, by kind 100..110, once the fee is agreed; the fee is taken afterwards in every case.
const std::array<Effect, 11> swords = {
  /* 100 */ [](Use& u) {
    // Gives 2 to 16. The same index serves the name table and the hero's skill levels, so the two
    // must keep the same order.
    const int s = u.g.random(15) + 2;
    const std::string skill = game::skill_status_names[s];
    if (u.g.one_in(2)) {
      // A reference, so the assignments below change the hero's own level.
      game::byte& lv = u.my.skill_lv[s];
      if (lv == 0) {
        lv = 1;
        u.say("【技】の１つが解放された！");
        u.text = "【" + skill + "】を修得した！";
        return After::used_up;
      }
      // A level from 1 to 10 goes up by one. A higher one falls through to the attack point below,
      // as does a failed draw, so the sword still brings something.
      if (lv <= 10) {
        lv += 1;  // one past the top is set back by the status refresh
        u.say("【" + skill + "】のLvが1あがった！");
        return After::used_up;
      }
    }
    u.my.atk += 1;
    u.say("攻撃力が1上がった････");
    return After::used_up;
  },
  /* 101 */ [](Use& u) { u.text = u.name() + "は音も無く崩れ去った････\rｿｰﾄﾞﾏｽﾀｰ｢ご、ごめん、壊れちゃったみたい････｣"; return After::used_up; },
  /* 102 */ [](Use& u) {
    u.my.spirit_name = "パイプ";
    // The old count is replaced, not added to: level 10 gives 10 * 2 + 99 = 119 spirits, even to a
    // hero who had more.
    u.my.spirits = u.my.lv * 2 + 99;
    ui::refresh_status(u.g);
    u.text = "精霊【パイプ】が出現した。";
    return After::used_up;
  },
  /* 103 */ [](Use& u) { u.my.atk += 1; u.text = "攻撃力が1上がった････"; return After::used_up; },
  /* 104 */ [](Use& u) { u.my.spirits = u.my.spirits * 3 / 2; u.text = u.hero() + "の精霊が１．５倍になった!"; return After::used_up; },
  /* 105 */ [](Use& u) {
    // Gives 0 to 4999, and the sword's fee still comes off afterwards. A sword of value 5 costs
    // 500, so a draw of 200 leaves the hero 300 poorer. Money cannot drop below zero this way,
    // since the fee was affordable before the gain.
    const int m = u.g.random(5000);
    u.my.money += m;
    u.text = "ｿｰﾄﾞﾏｽﾀｰ｢この剣は貴重品だよ。" + dec(m) + "円で買い取らせもらうね。";
    return After::used_up;
  },
  /* 106 */ [](Use&) { return After::used_up; },
  /* 107 */ [](Use&) { return After::used_up; },
  /* 108 */ [](Use&) { return After::used_up; },
  /* 109 */ [](Use&) { return After::used_up; },
  /* 110 */ [](Use&) { return After::used_up; },
};

// Cards, by value 0..31, once the fee is agreed. g is 1 or 2, drawn for every card.
using CardEffect = After (*)(Use&, int g);

// A card that trades for an item of a range: `named_only` also passes over empty records.
After trade_for_item(Use& u, int first, int count, bool named_only, const char* got_before, const char* got_after,
                     std::int32_t tmy::*instead, int amount, const char* instead_text) {
  // One draw with no second try: first 51 and count 18 cover items 51 to 68. The range has to stay
  // inside the item table and the hero's item counts.
  const int i = u.g.random(count) + first;
  const game::titem& found = u.g.tables.item_table[i];
  // The card being traded still counts as owned here, so it cannot be drawn as its own reward;
  // use_item would otherwise clear it again right after. An item already owned, or a nameless one
  // under named_only, leads to the substitute reward.
  if (u.my.item_count[i] == 0 && (!named_only || !found.name.empty())) {
    // The new item reaches the list and the collection record through the refill at the end of
    // use_item.
    u.my.item_count[i] = 1;
    u.text = got_before + found.name + got_after;
  } else {
    u.my.*instead += amount;
    u.text = instead_text;
  }
  return After::used_up;
}

// The four odd cards do the pet good, or without a pet raise an attribute.
After pet_or(Use& u, std::int32_t tmy::*pet_field, int pet_amount, const char* pet_text, std::int32_t tmy::*field,
             int amount, const char* text) {
  // Without a pet the card is still used up, unlike the pet care items, which are kept.
  if (u.has_pet()) {
    u.my.*pet_field += pet_amount;
    u.text = pet_text;
  } else {
    u.my.*field += amount;
    u.text = text;
  }
  return After::used_up;
}

// The amount is what the text promises, before the fee. Card 4 adds 1円 and the fee then takes 10,
// so a hero with 10円 ends with 1.
After card_gain(Use& u, std::int32_t tmy::*field, int amount, const char* text) {
  u.my.*field += amount;
  u.text = text;
  return After::used_up;
}

// The position in the table is the card's value, so inserting or moving an entry changes what
// existing cards do.
const std::array<CardEffect, 32> cards = {
  /*  0 */ [](Use& u, int) { return card_gain(u, &tmy::life, 10, "まあまあのカードかな。寿命を10増やしてあげるよ"); },
  /*  1 */ [](Use& u, int) { return card_gain(u, &tmy::life, 20, "結構いいカードかな。寿命を20増やしてあげるよ"); },
  /*  2 */ [](Use& u, int) { return card_gain(u, &tmy::money, 300, "結構マニア受けするカードだね。お金300円上げるよ"); },
  /*  3 */ [](Use& u, int) { return card_gain(u, &tmy::stars, 1, "うーん。マニア受けするけど、大したことはないカードかな。星を1個あげるよ。"); },
  /*  4 */ [](Use& u, int) { return card_gain(u, &tmy::money, 1, "ははは。ヘボカードだよ、これ。お金1円だけあげる。くすくす。"); },
  /*  5 */ [](Use& u, int) {
    u.my.max_hp += 10;
    // Life is set to 1 whatever it was, not reduced by an amount.
    u.my.life = 1;
    u.text = "なんて恐ろしい！こ､これは呪いのカードだ････､" + u.hero() + "君の寿命が1になり【最大Hp】が10上がった!";
    return After::used_up;
  },
  /*  6 */ [](Use& u, int) { return card_gain(u, &tmy::attr_sun, 1, "特殊なカードだね、<太陽>の属性を1上げよう。"); },
  /*  7 */ [](Use& u, int) { return card_gain(u, &tmy::attr_water, 1, "特殊なカードだね、<水>の属性を1上げよう。"); },
  /*  8 */ [](Use& u, int) { return card_gain(u, &tmy::attr_magic, 1, "特殊なカードだね、<魔>の属性を1上げよう。"); },
  /*  9 */ [](Use& u, int) { return card_gain(u, &tmy::attr_angel, 1, "特殊なカードだね、<天使>の属性を1上げよう。"); },
  /* 10 */ [](Use& u, int) { return card_gain(u, &tmy::def, 1, "雰囲気のいいカードだ。【防御力】を1上げよう。"); },
  /* 11 */ [](Use& u, int) { return card_gain(u, &tmy::mag, 1, "雰囲気のいいカードだ。【魔力】を1上げよう。"); },
  /* 12 */ [](Use& u, int) { return card_gain(u, &tmy::atk, 1, "雰囲気のいいカードだ。【攻撃力】を1上げよう。"); },
  /* 13 */ [](Use& u, int) { return card_gain(u, &tmy::luck, 1, "雰囲気のいいカードだ。【運】を1上げよう。"); },
  /* 14 */ [](Use& u, int) { return card_gain(u, &tmy::attr_water, 2, "特殊なカードだね、<水>の属性を2上げよう。"); },
  /* 15 */ [](Use& u, int) { return card_gain(u, &tmy::attr_magic, 2, "特殊なカードだね、<魔>の属性を2上げよう。"); },
  /* 16 */ [](Use& u, int) { u.my.lv += 1; u.text = "なかなかいいカードだね。" + u.hero() + "君の【レベル】を1上げてあげよう"; return After::used_up; },
  /* 17 */ [](Use& u, int) { u.my.lv -= 1; u.text = "なんて汚いカードだっ。" + u.hero() + "君の【レベル】を1下げさせてもらうよ"; return After::used_up; },
  /* 18 */ [](Use& u, int g) { u.my.max_hp += 2 * g; u.text = "こういうカード好きだな。" + u.hero() + "君の【最大ＨＰ】を" + dec(2 * g) + "上げてあげよう"; return After::used_up; },
  /* 19 */ [](Use& u, int g) { u.my.max_mp += g; u.text = "うん、このカード好きだな。" + u.hero() + "君の【最大ＭＰ】を" + dec(g) + "上げてあげよう"; return After::used_up; },
  /* 20 */ [](Use& u, int) { return trade_for_item(u, 51, 18, false, "珍しいカードだ！「", "」と交換してあげるよ。", &tmy::money, 700, "珍しいカードだ。700円あげよう"); },
  /* 21 */ [](Use& u, int) { return trade_for_item(u, 0, 51, false, "希なカードだね。「", "」と交換しよう。", &tmy::stars, 5, "希なカードだね。星を5個あげよう"); },
  /* 22 */ [](Use& u, int) { return card_gain(u, &tmy::spirits, 3, "・・・・よくあるカードだな。精霊を3引き出して上げよう。"); },
  /* 23 */ [](Use& u, int) { u.my.life += 50; u.text = "これこそ幸運のカードだ！" + u.hero() + "君の【寿命】を50上げよう！"; return After::used_up; },
  /* 24 */ [](Use& u, int) { return card_gain(u, &tmy::money, 70, "・・・・普通のカードだね。お金70円で交換だな。"); },
  /* 25 */ [](Use& u, int) { return trade_for_item(u, 512, 256, true, "美しいカードだ。「", "」と交換しよう。", &tmy::stars, 5, "美しいカードだ。星を5個あげよう"); },
  /* 26 */ [](Use& u, int) { return card_gain(u, &tmy::stars, 10, "まさしく幻のレアカード！星を10個あげるよ"); },
  /* 27 */ [](Use& u, int) {
    keep_saying(u, "うーん？？････どうしてだろう、僕も知らないカードだ････。これは君がもっていた方がいい。");
    // Returning kept skips the label clearing in use_item, while keep_saying has already dropped
    // the selection. Without this line the panel would still name a card that is no longer chosen.
    clear_card_labels(u.g);
    return After::kept;
  },
  /* 28 */ [](Use& u, int) { return pet_or(u, &tmy::pet_str, 1, "変ったカードだ。君のペットの【強さ】を1上げてあげよう", &tmy::attr_sun, 2, "変ったカードだ。<太陽>の属性を2上げよう。"); },
  /* 29 */ [](Use& u, int) { return pet_or(u, &tmy::pet_wis, 1, "変ったカードだ。君のペットの【賢さ】を1上げてあげよう", &tmy::attr_angel, 2, "変ったカードだ。<天使>の属性を2上げよう。"); },
  /* 30 */ [](Use& u, int) { return pet_or(u, &tmy::pet_life, 3, "変ったカードだ。君のペットの【生命】を3増やしてあげよう", &tmy::attr_sun, 3, "変ったカードだ。<太陽>の属性を3上げよう。"); },
  /* 31 */ [](Use& u, int) { return pet_or(u, &tmy::pet_friendship, 1, "変ったカードだ。君のペットとの【友情】を1増やしてあげよう", &tmy::attr_water, 3, "変ったカードだ。<水>の属性を3上げよう。"); },
};
// clang-format on

After use_card(Use& u) {
  // Card 19 adds it to max_mp, so 1 or 2; card 18 doubles it for max_hp, so 2 or 4.
  const int g = u.g.random(2) + 1;
  const int v = u.item.value;
  // Guards the table index. Such a card has no closing line, yet the fee is charged and the card
  // removed.
  if (v < 0 || v >= static_cast<int>(cards.size())) return After::used_up;  // an unknown card: just taken
  return cards[v](u, g);
}

void refuse(ui::Game& g, const char* text) {
  ui::play_sound(g, "off1.wav");
  ui::show_message(g, text);
}

// The fee first, then the question; the refusal cue sounds before the question too.
bool agreed(ui::Game& g, bool affordable, const char* short_text, const char* question) {
  // A hero who is short of money is not asked at all.
  if (!affordable) {
    refuse(g, short_text);
    return false;
  }
  ui::play_sound(g, "off1.wav");
  // The answer is passed back and nothing is paid here; use_item takes the fee after the effect.
  return g.host.confirm(question);
}

}  // namespace

void item_useClick(ui::Game& g) {
  ui::Form& f = g.form;
  // Takes back the yellow of the last use, so that a refusal below is shown in white.
  f.moji_l.set_color(platform::colors::white);
  // A stale choice (the item went while the list still showed it) is no choice.
  if (f.town.item_list.item_index() < 0 || g.my.item_count[g.sel_item] != 1) {
    refuse(g, "アイテムが選択されていません");
    return;
  }
  const int k = g.tables.item_table[g.sel_item].kind;
  const bool card_shop = f.card_box.visible();
  const bool sword_shop = f.ken_box.visible();
  // clang-format off
  const struct { bool applies; const char* text; } refusals[] = {
      {k == card_kind && !card_shop,  "【カード】は【カードショップ】へ持っていこう。"},
      {k != card_kind && card_shop,   "それは【カード】じゃないよ。"},
      {is_sword(k) && !sword_shop,    "【剣タイプ】のアイテムは【ソードショップ】に持っていかないと使えません。"},
      {!is_sword(k) && sword_shop,    "それは【剣タイプ】のアイテムじゃないよ。"},
  };
  // clang-format on
  for (const auto& r : refusals) {
    // The first row that applies wins, so their order decides the message. A card in the sword
    // shop fits the first and the last row and is sent to the card shop; a sword in the card shop
    // is told that it is no card.
    if (!r.applies) continue;
    refuse(g, r.text);
    return;
  }
  use_item(g, g.sel_item);
}

void use_item(ui::Game& g, int n) {
  tmy& my = g.my;
  const game::titem& item = g.tables.item_table[n];
  const int k = item.kind;
  Use u{g, my, n, item, 0, {}};
  // Drawn before the question, so the random sequence moves on even when the player declines.
  u.r = g.random(3) + 1;

  // The kind is tested first, so ordinary items go past without a question. A sword of value 3
  // costs 300円, and having exactly 300 is enough.
  if (is_sword(k) && !agreed(g, sword_fee(item) <= my.money, "ｿｰﾄﾞﾏｽﾀｰ｢お金が足りないよ？」",
                             "この剣を解放してもらいますか？"))
    return;
  if (k == card_kind &&
      !agreed(g, my.money >= card_fee, "ｶｰﾄﾞﾏｽﾀｰ｢お金が足りないよ？」", "このカードを交換してもらいますか？"))
    return;

  // Reached only once a fee has been agreed or none is due; the sound and the yellow line belong
  // to a use that goes ahead.
  ui::play_sound(g, "item.wav");
  g.form.moji_l.set_color(platform::colors::yellow);

  // Stands for kinds that no table covers. Kinds 32 to 99 therefore do nothing, but the item is
  // still removed below.
  After after = After::used_up;
  // Both bounds matter, because the kind indexes the table directly; swords are shifted by 100 for
  // the same reason, so kind 105 is entry 5.
  if (k >= 0 && k < static_cast<int>(ordinary.size()))
    after = ordinary[k](u);
  else if (is_sword(k))
    after = swords[k - 100](u);
  else if (k == card_kind)
    after = use_card(u);
  if (after == After::kept) return;

  // Removal and payment wait until the effect has run, because it may still decide to keep the
  // item, and its has_pet and ownership tests should see the state before the use.
  if (k < 100) {
    my.item_count[n] = 0;
  } else if (is_sword(k)) {
    my.item_count[n] = 0;
    // Computed from the same record as the amount checked before the question, so the two agree.
    my.money -= sword_fee(item);
    clear_sword_labels(g);
  } else if (k == card_kind) {
    my.item_count[n] = 0;
    my.money -= card_fee;
    clear_card_labels(g);
  }  // any other kind stays

  ui::show_message_wait(g, u.text, 0);
  // Comes last so that the list shows the used item gone and a traded one added. It also clears
  // the selection, so a second press on the use button is refused until a row is chosen.
  refill_item_list(g);
}

}  // namespace town
