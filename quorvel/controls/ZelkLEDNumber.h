// One decimal digit as a scoreboard grid of 7 x 8 dots, every dot a sprite of
// one small picture drawn through one batch node. 0 to 9 are digits, 10 the
// minus sign.
#pragma once

#include <string>

#include "engine/SpriteBatchNode.h"

namespace QuorvelLib {

class ZelkLEDNumber : public engine::SpriteBatchNode {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 8;
    static constexpr int kMinus = 10;
    // Row by row from the top, each row from the left; 1 is a lit dot.
    static const unsigned char LedDotArray[11 * kRows * kColumns];

    // Null when the picture cannot be read. Shows 0 at once.
    static ZelkLEDNumber* create(const std::string& imageFile, unsigned capacity);
    ~ZelkLEDNumber() override = default;

    virtual int getNumber() const { return number; }
    // Fades to the new glyph.
    virtual void setNumber(const int& value);
    // A value outside 0..9 shows the minus sign.
    void setNumber(int value, bool instant);
    void initLeds(const std::string& imageFile);
    // Shows the glyph of the stored number.
    void setLedsByNumber(int value, bool instant);

protected:
    ZelkLEDNumber() = default;

private:
    int number = 0;
};

}  // namespace QuorvelLib
