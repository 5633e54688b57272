// What the widgets' painting keeps from one paint to the next: palettes and laid-out captions. The
// backend owns one (QtBackend::Impl::paintKept) and drops it with itself; each part is keyed by
// everything that decides its result and starts over when full.
#pragma once

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sonvela::ui {

// Which roles of a palette a control drawn by the style takes its colours in: a button's face and
// caption, or also a field's ground and text (a combo box).
enum class StyledRoles { Button, Field };

// What decides a caption's layout: its text, the painter's font and the dots per inch it is drawn
// at (fonts compare equal whatever their dpi), its room and how it sits there.
struct LaidKey {
  QString text;
  QFont font;
  int dpi;
  QSize room;
  int flags;
  bool operator==(const LaidKey& o) const {
    return flags == o.flags && dpi == o.dpi && room == o.room && text == o.text && font == o.font;
  }
};

inline size_t qHash(const LaidKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.font, k.dpi, k.room.width(), k.room.height(), k.flags);
}

// A caption's lines as drawText lays them out in its room, and the size of the text they make.
// Seen once, a caption is only remembered (layout is null).
struct Laid {
  std::shared_ptr<QTextLayout> layout;
  qreal width = 0, height = 0;
};

struct PaintKept {
  // StyledPalette's: a palette made for a look, with what it was made of.
  struct Styled {
    QPalette base;
    StyledRoles roles;
    uint32_t back, fore;
    QPalette palette;
  };
  // Enough for every look the windows show at once.
  static constexpr size_t kPalettesKept = 32;
  std::vector<Styled> palettes;
  // Enough for every caption the windows show at once.
  static constexpr qsizetype kLaidKept = 2048;
  QHash<LaidKey, Laid> laidTexts;
};

}  // namespace sonvela::ui
