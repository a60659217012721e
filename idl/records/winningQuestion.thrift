namespace cpp kickvale.structs

enum SHEET_TYPE {
  ST_DAILY = 0,
  ST_ONCE = 1,
}

struct structAnswer {
  1: i8 answerId,
  4: string option,
  10: bool selected,
  15: bool isCorrect,
}

struct structQuestion {
  1: i32 questionId,
  2: bool isMulti,
  3: bool isAnswered,
  5: string title,
  10: string description,
  15: map<i32, structAnswer> AnswerMap,
}

struct structSheetStatic {
  1: i32 correctCount,
  5: i32 wrongCount,
  10: i32 noAnswerCount,
}

struct structSheet {
  1: i32 sheetId,
  5: list<structQuestion> QuestionList,
  10: SHEET_TYPE SheetType,
  15: structSheetStatic SheetStatic,
}
