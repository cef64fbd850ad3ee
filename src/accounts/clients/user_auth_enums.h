// The enumerations of the account services: the service's own numbering of login kinds, the
// kinds of verification code, and the error numbers its operations answer with. All travel as
// integers. The service's LoginType is not Halvern::Config::LoginType nor UniversalSdkType:
// the three number their members differently, and nothing converts one into another.
#pragma once

#include <cstdint>

#include "platform/json/enum_names.h"

namespace Korvane::Services::UserAuthService {

enum class LoginType : int32_t {
  Unknown = 0,
  AccountName = 1,
  Phone = 2,
  Email = 3,
  Carrier = 4,
  Sms = 5,
  HuLuXia = 6,
  Google = 8,
  AppleGameCenter = 9,
  Steam = 10,
  Guest = 11,
  Apple = 12,
  Bilibili = 13,
  ShangYou = 14,
  FourThreeNineNine = 15,
  GooglePlay = 16,
  TapTap = 17,
  LianYun233 = 18,
  XiaoMi = 19,
  HeZi4399 = 20,
  Uc = 21,
  Game7723 = 22,
  ByteDance = 23,
  KuaiShou = 24,
  BaiDu = 25,
  Facebook = 26,
  MuMu = 27,
  OneKey = 28,
  HuaWei = 29,
  Oppo = 30,
  Vivo = 31,
};
JSON_ENUM(LoginType, Unknown, AccountName, Phone, Email, Carrier, Sms, HuLuXia, Google, AppleGameCenter, Steam, Guest,
          Apple, Bilibili, ShangYou, FourThreeNineNine, GooglePlay, TapTap, LianYun233, XiaoMi, HeZi4399, Uc,
          Game7723, ByteDance, KuaiShou, BaiDu, Facebook, MuMu, OneKey, HuaWei, Oppo, Vivo);

// Where a verification code is sent.
enum class VerificationKind : int32_t {
  Email = 1,
  Phone = 2,
};
JSON_ENUM(VerificationKind, Email, Phone);

// The services' error numbers. Only InspectErrorKind is used by the account SDK; it keeps its
// own enumerations of login and binding errors.
enum class LoginErrorKind : int32_t {
  UserNotExists = 0,
  Ok = 200,
  InvalidArgument = 10000,
  Unauthenticated = 10001,
  FunctionNotFound = 10002,
  UnExpectError = 10003,
  PlayerHasBeenBanned = 10004,
  NetworkUnavailable = 10005,
  Timeout = 10006,
  AlreadyExists = 10007,
  NativeClientError = 10008,
  LoginAttemptThrottled = 10009,
  AccountDeactivating = 10018,
  HarmonyAlreadyBound = 10019,
  HarmonyUnAuthorizePhone = 10020,
  HarmonyTokenInvalid = 10021,
};
JSON_ENUM(LoginErrorKind, UserNotExists, Ok, InvalidArgument, Unauthenticated, FunctionNotFound, UnExpectError,
          PlayerHasBeenBanned, NetworkUnavailable, Timeout, AlreadyExists, NativeClientError, LoginAttemptThrottled,
          AccountDeactivating, HarmonyAlreadyBound, HarmonyUnAuthorizePhone, HarmonyTokenInvalid);

enum class BindErrorKind : int32_t {
  AlreadyExists = 0,
  NotFound = 1,
  Unauthenticated = 2,
  InvalidArgument = 3,
  UnExpected = 4,
};
JSON_ENUM(BindErrorKind, AlreadyExists, NotFound, Unauthenticated, InvalidArgument, UnExpected);

enum class InspectErrorKind : int32_t {
  InvalidArgument = 0,
  InternalError = 1,
  UnExpected = 2,
  NativeClientError = 3,
};
JSON_ENUM(InspectErrorKind, InvalidArgument, InternalError, UnExpected, NativeClientError);

enum class RegisterErrorCode : int32_t {
  UserAlreadyExists = 1,
  InvalidArgument = 2,
  UnExpectError = 3,
};
JSON_ENUM(RegisterErrorCode, UserAlreadyExists, InvalidArgument, UnExpectError);

enum class ResetPasswordErrCode : int32_t {
  UserNotExists = 1,
  InvalidArgument = 2,
  Unauthenticated = 3,
  UnExpectError = 4,
};
JSON_ENUM(ResetPasswordErrCode, UserNotExists, InvalidArgument, Unauthenticated, UnExpectError);

enum class SendVerificationCodeErrorCode : int32_t {
  SendNotificationFailed = 0,
  InvalidArgument = 1,
  UnExpectError = 2,
};
JSON_ENUM(SendVerificationCodeErrorCode, SendNotificationFailed, InvalidArgument, UnExpectError);

enum class ValidateVerificationCodeErrorCode : int32_t {
  SendNotificationFailed = 0,
  InvalidArgument = 1,
  UnExpectError = 2,
};
JSON_ENUM(ValidateVerificationCodeErrorCode, SendNotificationFailed, InvalidArgument, UnExpectError);

enum class UpdatePasswordAuthInfoErrorKind : int32_t {
  None = 0,
  MissingVerificationCode = 1,
  MissingPassword = 2,
  InvalidAccountType = 3,
  VerificationCodeNotValid = 4,
  ValidateFailedPasswordNotCorrect = 5,
  ValidateFailedEmailAlreadyValidated = 6,
  ValidateFailedAlreadySet = 7,
  ValidateFailedAccountAlreadyTaken = 8,
  UnExpectError = 9,
};
JSON_ENUM(UpdatePasswordAuthInfoErrorKind, None, MissingVerificationCode, MissingPassword, InvalidAccountType,
          VerificationCodeNotValid, ValidateFailedPasswordNotCorrect, ValidateFailedEmailAlreadyValidated,
          ValidateFailedAlreadySet, ValidateFailedAccountAlreadyTaken, UnExpectError);

}  // namespace Korvane::Services::UserAuthService
