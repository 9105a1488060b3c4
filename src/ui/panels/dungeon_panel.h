#pragma once
#include "platform/component.h"

namespace ui {

struct Form;
using platform::Component;
using platform::Kind;

// The dungeon commands on danjyon_box. The three cue buttons share one place: the walk shows at
// most one of them at a time.
struct DungeonPanel {
  Component Button27{Kind::button, "Button27"};  // すすむ
  Component Button16{Kind::button, "Button16"};  // さがる
  Component sira_b{Kind::button, "sira_b"};      // 調べる
  Component wana_b{Kind::button, "wana_b"};      // ワナ解除
  Component d_wana_b{Kind::button, "d_wana_b"};  // ﾄﾗｯﾌﾟ箱

  void layout(Form& f);
};

}  // namespace ui
