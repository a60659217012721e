/*
 * Gives the in-match scenes empty default bodies for two hooks.
 */
#include "match/ScnInGameHeader.h"

namespace ferv {

ScnInGameHeader::~ScnInGameHeader() = default;

void ScnInGameHeader::onAnimOnOff(engine::Ref*) {}

void ScnInGameHeader::initState() {}

}  // namespace ferv
