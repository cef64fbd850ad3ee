// The account SDK's older error numbering, whose members carry the built-in Chinese texts
// (ErrCodeLocalize), and the generic service numbering kept for the game logic.
#pragma once

#include <cstdint>
#include <string>

#include "platform/json/enum_names.h"

namespace Korvane::Services::Accounts::Sdk {

// The numbers come in three blocks, 0 to 11, 100 to 152 and 9000 to 9005, and the gaps name no
// member. A variable can still hold any number up to 65535, so code that casts one in must expect
// a value without a name, as NameOf does. Renaming a member changes what NameOf answers, and that
// can be the displayed text: with an empty default, 152 is shown as "Owned".
enum class LegacyErrCode : uint16_t {
  // Zero is an error here: a value-initialized LegacyErrCode reads as a failed connection, so a
  // check for success must compare with Success.
  ConnectError = 0,
  Success = 1,
  Unknow_error = 2,
  Not_in_the_time_zone = 3,
  Not_found = 4,
  Svr_not_working = 5,
  Operate_too_often = 6,
  Data_repeat = 7,
  Version_not_match = 8,
  Convert_err = 9,
  // The built-in text of this one speaks of an account whose e-mail was never verified, which is
  // narrower than the name.
  Invalid = 10,
  Is_forbidden = 11,

  Passwd_err = 100,
  Account_mismatch_passwd = 101,
  // The login error PlayerHasBeenBanned takes its text from this member and not from Banned
  // (9001).
  Account_forbidden = 102,
  Account_repeat = 103,
  Account_format_err = 104,
  Passwd_format_err = 105,
  BindInfo_format_err = 106,
  BindInfo_already_in_use = 107,
  Account_had_been_bound = 108,
  None_free_game_server = 109,
  None_center_server = 110,
  None_login_server = 111,
  None_gateway = 112,
  None_game_server = 113,
  None_battle_server = 114,
  None_chat_server = 115,
  None_file_server = 116,
  None_friend_server = 117,
  None_save_server = 118,
  None_cross_server = 119,
  None_sdk_server = 120,
  Token_verify_err = 121,
  Account_have_none_player = 122,
  Sign_failed = 123,
  Record_upload_failed = 124,
  Record_cannot_find = 125,
  Record_mac_already_bind = 126,
  Record_bind_limit = 127,
  Account_without_bind_info = 128,
  Already_get_it = 129,
  Pf_id_not_match = 130,
  LoginSvr_not_match = 131,
  GameInfo_set_fail = 132,
  Name_format_err = 133,
  Create_Player_failed = 134,
  Email_try_send_please_check = 135,
  Login_queue_full = 136,
  Phone_not_verify = 137,
  Email_not_verify = 138,
  Email_unreachable = 139,
  Email_format_err = 140,
  Account_not_found = 141,
  Record_bind_max = 142,
  Change_times_max = 143,
  Account_none = 144,
  BindInfo_had_been_bound = 145,
  Net_err_try_again = 146,
  SMS_unreachable = 147,
  Closed_by_gm = 148,
  Phone_format_err = 149,
  // 150 to 152 have no entry in the built-in table, nor have 9003 and 9004, so
  // ErrCodeLocalize::GetMessage answers their names instead of a Chinese text.
  NRIC_not_match = 150,
  ThirdParty_err = 151,
  Owned = 152,

  remoteCloudSaveDataBroke = 9000,
  Banned = 9001,
  Offline = 9002,
  ChangeLoginSvrTooMuch = 9003,
  UnExpectedException = 9004,
  DataHashChanged = 9005,
};
// The members are listed a second time for lookups by name, so a new one has to be added in both
// places.
JSON_ENUM(LegacyErrCode, ConnectError, Success, Unknow_error, Not_in_the_time_zone, Not_found, Svr_not_working,
          Operate_too_often, Data_repeat, Version_not_match, Convert_err, Invalid, Is_forbidden, Passwd_err,
          Account_mismatch_passwd, Account_forbidden, Account_repeat, Account_format_err, Passwd_format_err,
          BindInfo_format_err, BindInfo_already_in_use, Account_had_been_bound, None_free_game_server,
          None_center_server, None_login_server, None_gateway, None_game_server, None_battle_server,
          None_chat_server, None_file_server, None_friend_server, None_save_server, None_cross_server,
          None_sdk_server, Token_verify_err, Account_have_none_player, Sign_failed, Record_upload_failed,
          Record_cannot_find, Record_mac_already_bind, Record_bind_limit, Account_without_bind_info,
          Already_get_it, Pf_id_not_match, LoginSvr_not_match, GameInfo_set_fail, Name_format_err,
          Create_Player_failed, Email_try_send_please_check, Login_queue_full, Phone_not_verify,
          Email_not_verify, Email_unreachable, Email_format_err, Account_not_found, Record_bind_max,
          Change_times_max, Account_none, BindInfo_had_been_bound, Net_err_try_again, SMS_unreachable,
          Closed_by_gm, Phone_format_err, NRIC_not_match, ThirdParty_err, Owned, remoteCloudSaveDataBroke,
          Banned, Offline, ChangeLoginSvrTooMuch, UnExpectedException, DataHashChanged);

// The member's name; the decimal digits of a number that names no member.
inline std::string NameOf(LegacyErrCode err) {
  if (auto name = Platform::Json::EnumName(err)) return std::string(*name);
  // A scoped enum does not convert to a number by itself, hence the cast; 9999 comes out as
  // "9999".
  return std::to_string(static_cast<uint16_t>(err));
}

// Public for the game logic; the SDK itself answers AccountSdk::LoginErrorCode.
enum class GenericErrCode : int32_t {
  Ok = 200,
  InvalidArgument = 10000,
  Unauthenticated = 10001,
  FunctionNotFound = 10002,
  UnExpectError = 10003,
  PlayerHasBeenBanned = 10004,
  NetworkUnavailable = 10005,
  Timeout = 10006,
  ServiceUnavailable = 10007,
  NativeClientError = 10008,
  // The numbers do not all mean the same in AccountSdk::LoginErrorCode: 10009 is a throttled login
  // there, so convert by meaning and not by a cast.
  ClientUnExpectError = 10009,
};
JSON_ENUM(GenericErrCode, Ok, InvalidArgument, Unauthenticated, FunctionNotFound, UnExpectError,
          PlayerHasBeenBanned, NetworkUnavailable, Timeout, ServiceUnavailable, NativeClientError,
          ClientUnExpectError);

}  // namespace Korvane::Services::Accounts::Sdk
