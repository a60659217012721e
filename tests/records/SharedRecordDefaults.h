// Hand-written encodings of default-constructed shared records that other
// records embed, taken field by field from their IDL tables.
#ifndef KV_TESTS_RECORDS_SHAREDRECORDDEFAULTS_H
#define KV_TESTS_RECORDS_SHAREDRECORDDEFAULTS_H

#include "records/RecordWire.h"

namespace recordwire {
namespace defaults {

// Builds the bytes by chaining one Rec call per field in wire order, with done() closing the
// record, so the order of calls, the ids and the value widths all count in a comparison. Four
// fields are not zero or empty: 5 holds 0.01, 35 holds 1.0, 40 holds 3 and 43 holds 2.0. The ids
// have gaps, such as 43 to 51 and 55 to 60, so a new field must be placed by its id and not by
// counting.
inline Bytes player() {
  return Rec()
      .i32(1, 0).str(2).str(3).str(4)
      .dbl(5, kDouble0_01)
      .i16(6, 0).byte(7, 0).i16(8, 0)
      .dbl(9, kDouble0).dbl(10, kDouble0).dbl(11, kDouble0).dbl(12, kDouble0)
      .byte(13, 0).byte(14, 0).byte(15, 0).byte(16, 0).byte(17, 0)
      .byte(18, 0).byte(19, 0).byte(20, 0).byte(21, 0).byte(22, 0)
      .list(23, kStruct).list(24, kStruct).list(25, kStruct).list(26, kStruct)
      .i16(27, 0).i16(28, 0).i32(29, 0).i32(30, 0).str(31)
      .i32(32, 0).i16(33, 0).i32(34, 0)
      .dbl(35, kDouble1)
      .byte(36, 0).byte(37, 0).byte(38, 0).i32(39, 0)
      .i16(40, 3)
      .byte(41, 0)
      .dbl(42, kDouble0).dbl(43, kDouble2)
      .dbl(51, kDouble0).dbl(52, kDouble0).dbl(53, kDouble0).dbl(54, kDouble0)
      .str(55).i32(60, 0)
      .list(65, kStruct).list(66, kStruct).list(67, kStruct).list(68, kStruct)
      .i32(70, 0).i16(75, 0)
      .done();
}

// Field 65 is the one default here that is not zero or empty. As an i32, -127 is sent in two's
// complement as FF FF FF 81, so a narrower type or an unsigned reading would change the bytes.
inline Bytes goods() {
  return Rec()
      .i32(1, 0).i32(2, 0).str(5).str(10).i32(15, 0)
      .byte(20, 0).byte(25, 0).byte(30, 0).byte(35, 0)
      .i32(40, 0).i32(45, 0).i32(50, 0).i16(55, 0).byte(60, 0)
      .i32(65, -127)
      .str(67).i32(70, 0).i32(75, 0).list(80, kI32)
      .done();
}

// Empty maps still take space: each of the two costs 3 bytes of field header, 2 bytes of key and
// value types and a 4-byte count. The guild detail record embeds this whole encoding as its field
// 20, so a change here moves that expectation too.
inline Bytes userteam() {
  return Rec()
      .map(1, kI32, kStruct).map(2, kI32, kStruct)
      .i32(10, 0).i32(15, 0).str(20).boolean(30, false)
      .done();
}

// Seven fields have defaults that are not zero: 11 is true, 15 is 1, 25 and 26 are 100, 37 is
// 1000, 45 is 25 and 50 is 101. Fields 25 and 26 share a value but not a width: the first takes
// four value bytes, the second two.
inline Bytes userbase() {
  return Rec()
      .i32(1, 0).str(5).str(10)
      .boolean(11, true)
      .byte(12, 0).i16(15, 1).i32(20, 0).i32(25, 100).i16(26, 100)
      .i32(30, 0).i32(31, 0).i32(32, 0).i32(33, 0).i32(34, 0).i32(35, 0).i32(36, 0)
      .i32(37, 1000).i32(38, 0).i32(39, 0)
      .i16(45, 25).i16(46, 0).i32(47, 0).i16(50, 101)
      .i32(54, 0).i16(55, 0).i32(56, 0).i32(57, 0).i32(58, 0)
      .i32(60, 0).boolean(61, false).i32(62, 0).byte(63, 0).byte(64, 0)
      .str(65).i32(66, 0).byte(67, 0)
      .i32(70, 0).i32(71, 0)
      .byte(80, 0).byte(81, 0).byte(82, 0).byte(83, 0).byte(84, 0).byte(85, 0).byte(90, 0)
      .i16(95, 0).i32(100, 0)
      .done();
}

// Fields 38 and 55 default to -1 and not 0, while 15 starts at 1 and 35 at 1000. UserBriefInfo and
// structGuildMember embed these bytes.
inline Bytes userBriefBase() {
  // Field 40 goes on the wire before field 41.
  return Rec()
      .i32(1, 0).str(10).byte(12, 0).i16(15, 1).i32(30, 0).i32(35, 1000)
      .i16(36, 0).i16(37, 0).i32(38, -1).str(39)
      .i32(40, 0).i32(41, 0).str(45).i32(50, 0).i32(55, -1).i32(60, 0)
      .done();
}

// All twelve fields are zero or empty. Field 10 is a list here but a map keyed by i32 in the
// otherwise matching structRewards row of the golden table, so the two encodings cannot stand in
// for each other.
inline Bytes rewardBrief() {
  return Rec()
      .i32(1, 0).i32(2, 0).i32(3, 0).i32(4, 0).i32(5, 0).i32(6, 0)
      .i16(7, 0).i32(8, 0).i32(9, 0)
      .list(10, kStruct)
      .byte(11, 0)
      .list(15, kStruct)
      .done();
}

inline Bytes skillSystem() { return Rec().map(1, kI16, kStruct).map(2, kI16, kStruct).done(); }

inline Bytes symbolSystem() { return Rec().map(1, kI32, kStruct).done(); }

// Four lists that differ only in id; each still writes its element type and a zero count.
inline Bytes skillLevelCost() {
  return Rec().list(10, kStruct).list(20, kStruct).list(30, kStruct).list(40, kStruct).done();
}

// The four card grids share one shape.
inline Bytes grid() { return Rec().list(1, kList).done(); }

// Fields 140 to 170 default to -1 in two widths: the bytes at 140 and 170 are a single FF, the i32
// values at 150 and 160 are four. Fields 30, 55 and 110 start at 100, 2 and 30.
inline Bytes guildBase() {
  return Rec()
      .i32(1, 0).str(10).str(20)
      .i16(30, 100)
      .byte(40, 0).i32(50, 0)
      .byte(55, 2)
      .i16(60, 0).i32(70, 0).i32(80, 0).byte(90, 0).byte(100, 0)
      .byte(110, 30)
      .i16(120, 0).i32(130, 0)
      .byte(140, -1).i32(150, -1).i32(160, -1).byte(170, -1)
      .done();
}

inline Bytes roundRecord() {
  Rec r;
  r.str(10).str(12).i16(20, 0).i16(30, 0);
  // Six groups of seven fields, with the ids worked out from base and n. Base 40 gives groups at
  // 40, 50 and 60, base 70 gives 70, 80 and 90, so the ids keep rising across both loops and the
  // last one, 96, stays below the 100 that follows.
  for (int16_t base : {40, 70}) {
    for (int16_t n = 0; n < 3; ++n) {
      // Adding to an int16_t promotes to int, so each sum is cast back to the 16 bits a field id
      // has on the wire. For base 70 and n 2 the id is 90, and the group runs from 90 to 96.
      const int16_t id = static_cast<int16_t>(base + 10 * n);
      r.i32(id, 0)
          .dbl(static_cast<int16_t>(id + 1), kDouble0)
          .i16(static_cast<int16_t>(id + 2), 0)
          .dbl(static_cast<int16_t>(id + 3), kDouble0)
          .i32(static_cast<int16_t>(id + 4), 0)
          .str(static_cast<int16_t>(id + 5))
          .boolean(static_cast<int16_t>(id + 6), false);
    }
  }
  r.boolean(100, false).dbl(101, kDouble0).dbl(102, kDouble0).boolean(104, false).i16(200, 0);
  return r.done();
}

// All 107 fields in ascending id; the eighteen defaults sit in 199 to 710.
inline Bytes globalVals() {
  // Encoded once and embedded six times, at fields 225, 226, 240, 250, 300 and 310.
  const Bytes rb = defaults::rewardBrief();
  return Rec()
      .list(1, kI32).i32(2, 0).byte(3, 0).map(5, kString, kList).list(7, kString).i32(10, 0)
      .list(15, kI16).i16(16, 0).byte(17, 0)
      .list(20, kStruct).map(21, kI32, kStruct).map(22, kI32, kStruct).i32(25, 0)
      .list(30, kStruct).list(35, kStruct).list(36, kStruct)
      .list(40, kI32).list(41, kDouble).dbl(43, kDouble0)
      .rec(45, Rec().map(1, kI32, kStruct).done())  // the avatar catalogue
      .rec(46, defaults::symbolSystem())
      .map(50, kByte, kByte).i32(55, 0).i32(60, 0).i32(65, 0).i32(66, 0).byte(67, 0).i32(68, 0)
      .str(70).list(71, kStruct).map(73, kI32, kStruct).list(74, kStruct).i32(75, 0)
      .rec(80, defaults::grid()).rec(85, defaults::grid()).rec(87, defaults::grid()).rec(88, defaults::grid())
      .list(90, kI16).list(95, kStruct).map(100, kByte, kI32).byte(101, 0).list(105, kI32)
      .list(110, kStruct).byte(115, 0).byte(116, 0).i16(117, 0).i32(120, 0)
      .i16(124, 0).i16(125, 0).i16(126, 0).i16(127, 0).i16(128, 0).i16(129, 0).i16(130, 0).i16(131, 0)
      .list(135, kStruct).list(139, kI32).list(140, kI32).map(141, kI16, kStruct).map(142, kByte, kI32)
      .list(145, kStruct).list(146, kStruct).map(150, kByte, kI16).i16(155, 0).list(160, kStruct)
      .map(165, kI32, kStruct).map(166, kI32, kStruct).map(170, kI16, kByte).map(175, kByte, kI16)
      .rec(180, Rec().map(2, kI16, kStruct).done())  // the formation catalogue
      .rec(185, defaults::skillSystem()).rec(190, defaults::skillLevelCost()).map(195, kString, kI32)
      .byte(199, 10).i32(200, 3600).map(201, kByte, kList).dbl(202, kDouble0).list(203, kList)
      .list(205, kDouble).dbl(210, kDouble1).dbl(211, kDouble1).i32(215, 0)
      .byte(216, 9).byte(217, 9).byte(218, 19).i32(220, 10).list(221, kI32)
      .rec(225, rb).rec(226, rb).byte(230, 10).rec(240, rb).rec(250, rb).i32(260, 50)
      .list(270, kStruct).i32(280, 100).i32(290, 10).rec(300, rb).rec(310, rb).i32(320, 600)
      .map(400, kI32, kStruct).i32(500, 30).i32(600, 10).i32(650, 1).i32(700, 3).i32(710, 1)
      .map(800, kByte, kMap).map(900, kI32, kList)
      .done();
}

}  // namespace defaults
}  // namespace recordwire

#endif
