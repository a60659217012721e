namespace cpp kickvale.structs

// Lua steps of a round's animation per tactic key ("res/datas/tacticsflow.dat").
struct CommandSeqSystem {
  10: map<string, list<string>> Seqs,
}
