// The text table: every user-visible text by number, one column per language.
namespace cpp QuorvelLib

struct AString {
  1: list<string> m_langString,
}

struct Texts {
  1: map<i32, AString> m_id2String,
  2: map<string, i32> m_name2Id,
  3: map<string, i16> m_lang2Id,
}
