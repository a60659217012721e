// The record types the records target decodes: the reply of every call of the
// call manifest and the largest shared records (match results, global
// values, players, squads, the text table, chat packs). The harness and the
// seed writer share the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "idl/calls/CallMessage.h"

namespace fuzz {

// Each codec once, by its full type name.
const std::vector<MessageCodec>& recordCodecs();

// The codec an input selects with its first four bytes: the one whose name
// hashes to them, else the one at that value modulo the count.
const MessageCodec& selectRecordCodec(uint32_t selector);

}  // namespace fuzz
