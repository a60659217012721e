/*
 * Shows a digit by fading a fixed grid of dots in and out. Creation loads the picture, builds the
 * dots and shows 0 without a fade; later numbers are stored as a glyph index and then drawn by
 * setLedsByNumber. The dots are found by their place in the child list, so that list has to keep
 * the row-by-row order in which initLeds adds them.
 */
#include "quorvel/controls/ZelkLEDNumber.h"

#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace QuorvelLib {

// Glyph n starts at entry n x 56, since 8 rows of 7 make 56; the eleven glyphs fill 616 entries.
const unsigned char ZelkLEDNumber::LedDotArray[11 * kRows * kColumns] = {
    // 0
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 1
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 1, 1, 1, 0, 0,
    0, 0, 1, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    // 2
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 3
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 4
    1, 1, 0, 1, 1, 0, 0,
    1, 1, 0, 1, 1, 0, 0,
    1, 1, 0, 1, 1, 0, 0,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    // 5
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 6
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 7
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    0, 0, 0, 0, 1, 1, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    0, 0, 0, 1, 1, 0, 0,
    // 8
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 9
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1,
    // 10
    0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 0,
    0, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,
};

ZelkLEDNumber* ZelkLEDNumber::create(const std::string& imageFile, unsigned capacity) {
  auto* led = new ZelkLEDNumber();
  if (!led->initWithFile(imageFile, capacity)) {
    delete led;
    return nullptr;
  }
  // The dots share the batch node's texture, so the picture has to be loaded before this call.
  led->initLeds(imageFile);
  led->autorelease();
  // Gives each dot its opacity at once, so the full grid is not seen before the first digit.
  led->setNumber(led->number, true);
  return led;
}

void ZelkLEDNumber::initLeds(const std::string&) {
  engine::Texture2D* texture = getTexture();
  if (texture == nullptr) return;
  const engine::Size size = texture->getContentSize();
  // The gap is a fifth of the dot's width on both axes. For a 10 x 10 picture it is 2: the columns
  // run from x = -36 to 36 in steps of 12, the rows from y = 89 down to 5.
  const float w = size.width, h = size.height, gap = w / 5.0f;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      engine::Sprite* dot = engine::Sprite::createWithTexture(texture);
      if (dot == nullptr) continue;
      // Centred on x = 0; the bottom row's centre sits at y = h / 2.
      const float x = -(7 * w + 6 * gap) * 0.5f + w * 0.5f + static_cast<float>(c) * (gap + w);
      const float y = 8 * h + 7 * gap - h * 0.5f - static_cast<float>(r) * (gap + h);
      dot->setPosition(engine::Vec2(x, y));
      addChild(dot);
    }
  }
}

void ZelkLEDNumber::setNumber(const int& value) { setNumber(value, false); }

void ZelkLEDNumber::setNumber(int value, bool instant) {
  // Both -3 and 12 are stored as 10, which keeps the table index in range; getNumber then returns
  // 10 as well.
  number = (value < 0 || value > 9) ? kMinus : value;
  setLedsByNumber(value, instant);
}

// The glyph comes from the number member and not from the argument, so the caller has to store the
// value first.
void ZelkLEDNumber::setLedsByNumber(int, bool instant) {
  const auto& dots = getChildren();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const std::size_t index = static_cast<std::size_t>(r * kColumns + c);
      // Without a texture no dots were made, and the loop ends here at its first step.
      if (index >= dots.size()) return;
      engine::Node* dot = dots[index];
      // For number 4, row 3, column 2 this reads entry 4 x 56 + 3 x 7 + 2 = 247.
      const bool lit = LedDotArray[number * kRows * kColumns + r * kColumns + c] != 0;
      if (instant) {
        dot->setOpacity(lit ? 255 : 0);
      } else if (!lit) {
        // Dark dots that are dark already stay untouched.
        if (dot->getOpacity() != 0) {
          // An earlier fade is stopped so that it cannot work against this one, which runs for
          // half a second.
          dot->stopAllActions();
          dot->runAction(engine::FadeTo::create(0.5f, 0));
        }
      } else {
        // A dot that is fully lit already gets a new fade too, with no visible change.
        dot->stopAllActions();
        dot->runAction(engine::FadeTo::create(0.5f, 255));
      }
    }
  }
}

}  // namespace QuorvelLib
