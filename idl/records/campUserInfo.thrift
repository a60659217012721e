namespace cpp kickvale.campUserInfo

struct structCampUserInfo {
  1: i32 UserId,
  5: string Name,
  10: i32 AvatarId,
  15: i32 CampId,
  20: i32 Score,
  25: i32 Fans,
  30: string GetUserTeamURL,
}
