#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "ui/panels/battle_panels.h"
#include "ui/panels/dungeon_panel.h"
#include "ui/panels/home_panels.h"
#include "ui/panels/market_panels.h"
#include "ui/panels/town_panels.h"

namespace ui {

using platform::Component;
using platform::Kind;

// The main window: every component the rules name, declared once. The constructor lays them out
// (form.cpp); panels that later subsystems fill get their contents there too, so the whole
// layout reads in one place. Declaration order is creation order: later siblings lie above
// earlier ones (windowed components always above graphic ones, as on the original toolkit).
struct Form {
  Form();
  Form(const Form&) = delete;

  Component window{Kind::window, "Form1"};

  // Permanent areas.
  Component cg{Kind::picture, "cg"};
  Component d_state{Kind::label, "d_state"};
  Component e_state{Kind::label, "e_state"};
  Component e_state2{Kind::label, "e_state2"};
  Component e_state3{Kind::label, "e_state3"};
  Component e_state4{Kind::label, "e_state4"};
  Component mark{Kind::label, "mark"};
  Component mark2{Kind::shape, "mark2"};
  Component moji_l{Kind::label, "moji_l"};
  Component moji_l2{Kind::label, "moji_l2"};
  Component state_l{Kind::label, "state_l"};
  Component star_l{Kind::label, "star_l"};
  Component hp_l{Kind::gauge, "hp_l"};
  Component mp_l{Kind::gauge, "mp_l"};
  Component state_state{Kind::label, "state_state"};
  Component z_l{Kind::label, "z_l"};
  Component Shape1{Kind::shape, "Shape1"};
  Component Label16{Kind::label, "Label16"};
  Component state_l2{Kind::label, "state_l2"};
  // Hidden holders, below the visible client area: sources for copies only.
  Component cg_bak{Kind::picture, "cg_bak"};
  Component bakmap{Kind::picture, "bakmap"};
  Component bak{Kind::picture, "bak"};
  Component bak2{Kind::picture, "bak2"};
  Component bak3{Kind::picture, "bak3"};
  Component bak4{Kind::picture, "bak4"};
  Component bak5{Kind::picture, "bak5"};
  Component f_bak{Kind::picture, "f_bak"};

  Component about_box{Kind::panel, "about_box"};
  Component Label1{Kind::label, "Label1"};
  Component w_name{Kind::label, "w_name"};
  Component w_lv{Kind::label, "w_lv"};
  Component w_exp{Kind::label, "w_exp"};
  Component w_exp2{Kind::gauge, "w_exp2"};
  Component w_about{Kind::label, "w_about"};

  Component BitBtn3{Kind::button, "BitBtn3"};
  Component BitBtn5{Kind::button, "BitBtn5"};
  Component BitBtn1{Kind::button, "BitBtn1"};

  // Panels, in z-order.
  Component danjyon_box{Kind::panel, "danjyon_box"};

  Component map_box{Kind::panel, "map_box"};
  Component map2{Kind::button, "map2"};
  Component map3{Kind::button, "map3"};
  Component map4{Kind::button, "map4"};
  Component map5{Kind::button, "map5"};
  Component map6{Kind::button, "map6"};
  Component map7{Kind::button, "map7"};
  Component map0{Kind::button, "map0"};
  Component map1{Kind::button, "map1"};
  Component map8{Kind::button, "map8"};
  Component Button23{Kind::button, "Button23"};
  Component Button14{Kind::button, "Button14"};
  Component map9{Kind::button, "map9"};
  Component map10{Kind::button, "map10"};
  Component map11{Kind::button, "map11"};
  Component map12{Kind::button, "map12"};

  Component battle_box{Kind::panel, "battle_box"};
  Component w_box{Kind::panel, "w_box"};
  Component m_box{Kind::panel, "m_box"};
  Component t_box{Kind::panel, "t_box"};
  Component e_who_box{Kind::panel, "e_who_box"};

  Component shop_box{Kind::panel, "shop_box"};
  Component Button19{Kind::button, "Button19"};
  Component Button21{Kind::button, "Button21"};
  Component card_b{Kind::button, "card_b"};
  Component ken_b{Kind::button, "ken_b"};
  Component toy_b{Kind::button, "toy_b"};
  Component Button15{Kind::button, "Button15"};

  Component p_box{Kind::panel, "p_box"};
  Component jau_cg{Kind::picture, "jau_cg"};

  Component yado_box{Kind::panel, "yado_box"};
  Component yado_b{Kind::button, "yado_b"};

  Component toy_box{Kind::panel, "toy_box"};
  Component f_l{Kind::label, "f_l"};
  Component f_l2{Kind::label, "f_l2"};
  Component f_b{Kind::button, "f_b"};
  Component f_b2{Kind::button, "f_b2"};
  Component cg_f{Kind::picture, "cg_f"};

  Component star_box{Kind::panel, "star_box"};

  Component dougu_box{Kind::panel, "dougu_box"};
  Component dougu_b{Kind::button, "dougu_b"};

  Component ken_box{Kind::panel, "ken_box"};
  Component card_box{Kind::panel, "card_box"};

  Component start_box{Kind::panel, "start_box"};
  Component Label40{Kind::label, "Label40"};
  Component Label22{Kind::label, "Label22"};
  Component Label23{Kind::label, "Label23"};
  Component Label24{Kind::label, "Label24"};
  Component Label25{Kind::label, "Label25"};
  Component Label27{Kind::label, "Label27"};
  Component Button39{Kind::button, "Button39"};
  Component Label30{Kind::label, "Label30"};
  Component Button1{Kind::button, "Button1"};
  Component Label31{Kind::label, "Label31"};
  Component Label26{Kind::label, "Label26"};
  Component Label28{Kind::label, "Label28"};
  Component Label29{Kind::label, "Label29"};

  Component my_box{Kind::panel, "my_box"};
  std::array<Component*, 16> figures{};  // Image1..Image16, in the order of the figures
  Component room{Kind::picture, "room"};
  Component bokujyo_b{Kind::button, "bokujyo_b"};

  Component end_box{Kind::panel, "end_box"};
  Component end_cg{Kind::picture, "end_cg"};
  Component Image17{Kind::picture, "Image17"};
  Component star_cl{Kind::label, "star_cl"};

  Component item_box{Kind::panel, "item_box"};

  Component help_box{Kind::panel, "help_box"};
  std::vector<Component*> help_texts;  // headings and texts, in reading order
  Component help_speed{Kind::label, "help_speed"};
  Component help_fast{Kind::label, "help_fast"};
  Component help_slow{Kind::label, "help_slow"};
  Component e_sp_l{Kind::track_bar, "e_sp_l"};
  Component help_note{Kind::label, "help_note"};
  Component help_star_frame{Kind::shape, "help_star_frame"};
  Component help_star{Kind::label, "help_star"};
  Component help_credit1{Kind::label, "help_credit1"};
  Component help_credit2{Kind::label, "help_credit2"};
  Component help_credit3{Kind::label, "help_credit3"};
  Component BitBtn2{Kind::button, "BitBtn2"};

  Component Timer1{Kind::timer, "Timer1"};
  Component Timer2{Kind::timer, "Timer2"};
  Component Timer3{Kind::timer, "Timer3"};
  Component Timer4{Kind::timer, "Timer4"};
  Component Timer5{Kind::timer, "Timer5"};

  // The contents of the subsystems' panels, each declared and laid out in its own file.
  DungeonPanel dungeon;
  BattlePanels battle;
  TownPanels town;
  MarketPanels market;
  HomePanels home;

  Component& image(int i) { return *figures[i - 1]; }  // Image1..Image16
  const std::array<Component*, 4> enemy_labels() { return {&e_state, &e_state2, &e_state3, &e_state4}; }

  // Every component by name, for tests and the front end.
  Component* find(const std::string& name);
  std::vector<Component*> all();

 private:
  std::vector<std::unique_ptr<Component>> owned_;  // components made in loops (figures, help texts)
};

// Texts of our own release, shown in the caption, on the start panel and on the help page.
namespace credits {
extern const char* const caption;
extern const char* const release;
extern const char* const contact1;
extern const char* const contact2;
extern const char* const help_release;
extern const char* const help_authors;
extern const char* const help_maker;
}  // namespace credits

}  // namespace ui
