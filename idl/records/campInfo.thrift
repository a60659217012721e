namespace cpp kickvale.campInfo

struct structCampInfo {
  1: i32 CampId,
  2: i32 CampaignId,
  5: string CampName,
  10: string CampImage,
  15: i32 CampScore,
  20: i32 CampStatus,
  30: i32 CampMemberCount,
  40: i32 CampRank,
}
