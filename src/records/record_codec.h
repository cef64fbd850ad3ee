// For the records' own .cpp files only: the codec's functions of the member types that several
// record areas share are made once, where each type's comment below says, and only declared to
// the other files, so each file compiles its own.
#pragma once

#include "platform/json/guid_json.h"
#include "platform/json/record.h"
#include "records/reward_bundle.h"

namespace KorvaneRecords = Korvane::Services::Emberwake;

#define KORVANE_SHARED_MEMBER_TYPES(X)                                                         \
  /* items.cpp */                                                                              \
  X(int32_t) X(bool) X(float) X(KorvaneRecords::Text) X(KorvaneRecords::List<std::string>)     \
  X(KorvaneRecords::List<int32_t>) X(KorvaneRecords::List<bool>) X(KorvaneRecords::Map<int32_t>) \
  X(KorvaneRecords::List<KorvaneRecords::Ingredient>) X(KorvaneRecords::List<KorvaneRecords::Equip>) \
  X(KorvaneRecords::List<KorvaneRecords::Rune>) X(KorvaneRecords::List<KorvaneRecords::ChestItem>) \
  X(KorvaneRecords::List<KorvaneRecords::SpecialItem>)                                         \
  /* role.cpp */                                                                               \
  X(KorvaneRecords::List<Platform::Guid>) X(KorvaneRecords::List<KorvaneRecords::Role>)         \
  /* reward_bundle.cpp */                                                                      \
  X(std::optional<KorvaneRecords::RewardBundle>)

#define KORVANE_DECLARE_MEMBER_TYPE(type) JSON_MEMBER_TYPE_DECLARE(type);
KORVANE_SHARED_MEMBER_TYPES(KORVANE_DECLARE_MEMBER_TYPE)
#undef KORVANE_DECLARE_MEMBER_TYPE

// The files named above make each of their types with JSON_MEMBER_TYPE_DEFINE.
