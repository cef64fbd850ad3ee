// The enumerations of the distro build configuration. The values are fixed: the build tooling
// writes them into "distroConfig.bytes" and the Android side numbers its agents the same way.
// Which ones travel by member name and which as integers is decided where they are used (the
// records' field lists); every one reads from a name in any letter case or from its number.
#pragma once

#include <cstdint>

#include "platform/json/enum_names.h"

namespace Halvern::Config {

// The common key of sign-in and pay kinds (7 and 20 have no member).
enum class UniversalSdkType : int32_t {
  // Unknown is also what a fresh agent configuration holds. Up to BaiDu (27) the members shared
  // with LoginType have equal numbers; 20, unused here, is MoMoYu there.
  Unknown = 0, AccountName = 1, Phone = 2, Email = 3, Carrier = 4, SMS = 5, HuLuXia = 6, Google = 8,
  AppleGameCenter = 9, Steam = 10, Guest = 11, Apple = 12, BiliBili = 13, ShangYou = 14, Game4399 = 15,
  GooglePlay = 16, TapTap = 17, SamSung = 18, LianYun233 = 19, KuaiShou = 21, XiaoMi = 22, UC = 23,
  // GlobalAggregation takes 28, which is FaceBook in LoginType, so from here on a number cannot be
  // carried from one enumeration to the other.
  HeZi4399 = 24, ByteDance = 25, Game7723 = 26, BaiDu = 27, GlobalAggregation = 28, FaceBook = 29,
  MuMu = 30, OneKey = 31, HuaWei = 32, Oppo = 33, Vivo = 34,
  // None of these four has a LoginType member. PayType numbers its counterparts differently:
  // PayerMax is 1001 here and 19 there.
  Pingxx = 1000, PayerMax = 1001, Vv = 1002, XiaoMiGlobal = 1003,
};
// The macro sees only its arguments, not the enumeration above, so a new member needs an entry in
// both places. The same holds for every list below.
JSON_ENUM(UniversalSdkType, Unknown, AccountName, Phone, Email, Carrier, SMS, HuLuXia, Google, AppleGameCenter,
          Steam, Guest, Apple, BiliBili, ShangYou, Game4399, GooglePlay, TapTap, SamSung, LianYun233, KuaiShou,
          XiaoMi, UC, HeZi4399, ByteDance, Game7723, BaiDu, GlobalAggregation, FaceBook, MuMu, OneKey, HuaWei,
          Oppo, Vivo, Pingxx, PayerMax, Vv, XiaoMiGlobal);

// The names a native grant type's "type" holds. Numbered apart from UniversalSdkType from
// FaceBook on (see GameConfig::GetSdkTypeFromGrantType).
enum class LoginType : int32_t {
  // Sms and the SMS of UniversalSdkType read from the same text, because letter case is ignored,
  // but their own spellings differ.
  Unknown = 0, AccountName = 1, Phone = 2, Email = 3, Carrier = 4, Sms = 5, HuLuXia = 6, Google = 8,
  AppleGameCenter = 9, Steam = 10, Guest = 11, Apple = 12, BiliBili = 13, ShangYou = 14, Game4399 = 15,
  GooglePlay = 16, TapTap = 17, SamSung = 18, LianYun233 = 19, MoMoYu = 20, KuaiShou = 21, XiaoMi = 22,
  // FaceBook and MuMu are one below their UniversalSdkType numbers, and so are the three members
  // after Fusion. The number 31 is HuaWei here but OneKey there.
  UC = 23, HeZi4399 = 24, ByteDance = 25, Game7723 = 26, BaiDu = 27, FaceBook = 28, MuMu = 29, Fusion = 30,
  HuaWei = 31, Oppo = 32, Vivo = 33,
};
JSON_ENUM(LoginType, Unknown, AccountName, Phone, Email, Carrier, Sms, HuLuXia, Google, AppleGameCenter, Steam,
          Guest, Apple, BiliBili, ShangYou, Game4399, GooglePlay, TapTap, SamSung, LianYun233, MoMoYu, KuaiShou,
          XiaoMi, UC, HeZi4399, ByteDance, Game7723, BaiDu, FaceBook, MuMu, Fusion, HuaWei, Oppo, Vivo);

// The names a pay type's "type" holds.
enum class PayType : int32_t {
  // This numbering is unrelated to the sign-in kinds: 3 is Steam here but Email in
  // UniversalSdkType, where Steam is 10. Convert by member, not by cast.
  Unknown = 0, PingXX = 1, HuLuXia = 2, Steam = 3, Game4399 = 4, ShangYou = 5, GooglePlay = 6, AppleIAP = 7,
  BiliBili = 8, SamSung = 9, LianYun233 = 10, MoMoYu = 11, KuaiShou = 12, XiaoMi = 13, HeZi4399 = 14, UC = 15,
  ByteDance = 16, Game7723 = 17, BaiDu = 18, PayerMax = 19, GlobalAggregation = 20, HuaWei = 21, MuMu = 22,
  Oppo = 23, Vivo = 24, XiaoMiGlobal = 25,
};
JSON_ENUM(PayType, Unknown, PingXX, HuLuXia, Steam, Game4399, ShangYou, GooglePlay, AppleIAP, BiliBili, SamSung,
          LianYun233, MoMoYu, KuaiShou, XiaoMi, HeZi4399, UC, ByteDance, Game7723, BaiDu, PayerMax,
          GlobalAggregation, HuaWei, MuMu, Oppo, Vivo, XiaoMiGlobal);

// The channel kind of a build; its members carry default behaviour tags (DefaultTagsOf).
enum class ChannelType : int32_t {
  // IOSVn is the one member off a round hundred. It sits beside IOS, so a comparison with IOS
  // alone misses it.
  None = 0, IOS = 100, IOSVn = 101, GooglePlay = 200, PingXX = 300, KuaiShou = 700, BiliBili = 800,
  SamSung = 1000, Gourd = 1100, ShangYou = 1200, Game4399 = 1300, Steam = 1400, LianYun233 = 1500,
  // Uc and HeZi4399 hold 1800 and 1900 here, while the Java agents use the 1900 block for UC and
  // the 1800 block for HeZi4399. Rounding UCPay (1902) down to its hundred would therefore give
  // HeZi4399.
  XiaoMi = 1700, Uc = 1800, HeZi4399 = 1900,
};
JSON_ENUM(ChannelType, None, IOS, IOSVn, GooglePlay, PingXX, KuaiShou, BiliBili, SamSung, Gourd, ShangYou,
          Game4399, Steam, LianYun233, XiaoMi, Uc, HeZi4399);

// Behaviour tags; a build's "tags" hold their names.
enum class BaseChannelTag : int32_t { ShowDebugLog = 0, Polymerize = 1, International = 2 };
// A build stores these names rather than the numbers, so renaming a tag would leave existing
// configurations with a name that no longer matches.
JSON_ENUM(BaseChannelTag, ShowDebugLog, Polymerize, International);

// The engine-side agent classes of each kind; the agent hub creates "Halvern.Agent." + name.
enum class UnityAccountAgent : int32_t {
  // The empty agent is 2 here but 1 in the other three kinds, so a number means nothing without
  // its kind.
  AndroidAccountAgent = 0, IOSAccountAgent = 1, EmptyAccountAgent = 2, GooglePlayAccountAgent = 3,
  ShangYouAccountAgent = 4, TapTapAccountAgent = 5, SteamAccountAgent = 6, FaceBookAccountAgent = 7,
  AppleGameCenterAccountAgent = 8,
};
// Renaming an entry changes the class the hub looks for. A number that names no member gives an
// empty unityAgentName, and then no agent is created.
JSON_ENUM(UnityAccountAgent, AndroidAccountAgent, IOSAccountAgent, EmptyAccountAgent, GooglePlayAccountAgent,
          ShangYouAccountAgent, TapTapAccountAgent, SteamAccountAgent, FaceBookAccountAgent,
          AppleGameCenterAccountAgent);

// UnityIAPAgent, GlobalAggregationAgent and VvAgent lack the PayAgent ending, so a class name
// cannot be composed from a channel name; it has to come from the member.
enum class UnityPayAgent : int32_t {
  AndroidPayAgent = 0, EmptyPayAgent = 1, GooglePlayPayAgent = 2, BiliBiliPayAgent = 3, UnityIAPAgent = 4,
  Game4399PayAgent = 5, PingXXPayAgent = 6, SteamPayAgent = 7, ShangYouPayAgent = 8, UCPayAgent = 9,
  Game7723PayAgent = 10, ByteDancePayAgent = 11, KuaiShouPayAgent = 12, PayerMaxPayAgent = 13,
  BaiDuPayAgent = 14, GlobalAggregationAgent = 15, VvAgent = 16, HuaWeiPayAgent = 17, VivoPayAgent = 18,
  XiaoMiGlobalPayAgent = 19,
};
JSON_ENUM(UnityPayAgent, AndroidPayAgent, EmptyPayAgent, GooglePlayPayAgent, BiliBiliPayAgent, UnityIAPAgent,
          Game4399PayAgent, PingXXPayAgent, SteamPayAgent, ShangYouPayAgent, UCPayAgent, Game7723PayAgent,
          ByteDancePayAgent, KuaiShouPayAgent, PayerMaxPayAgent, BaiDuPayAgent, GlobalAggregationAgent, VvAgent,
          HuaWeiPayAgent, VivoPayAgent, XiaoMiGlobalPayAgent);

// A prefix alone does not select a class: ToBid has four members and TradPlus three, split by
// build target.
enum class UnityAdAgent : int32_t {
  AndroidAdAgent = 0, EmptyAdAgent = 1, TradPlusIOSAdAgent = 2, TradPlusGooglePlayAdAgent = 3,
  ToBidIOSAdAgent = 4, ToBidAndroidAdAgent = 5, ToBidGooglePlayAdAgent = 6, ToBidIOSGlobalAdAgent = 7,
  // TradPlusAndroidAdAgent is 10, apart from its siblings at 2 and 3, so no range of numbers
  // covers the TradPlus classes.
  ShangYouAdAgent = 8, Game4399AdAgent = 9, TradPlusAndroidAdAgent = 10,
};
JSON_ENUM(UnityAdAgent, AndroidAdAgent, EmptyAdAgent, TradPlusIOSAdAgent, TradPlusGooglePlayAdAgent,
          ToBidIOSAdAgent, ToBidAndroidAdAgent, ToBidGooglePlayAdAgent, ToBidIOSGlobalAdAgent, ShangYouAdAgent,
          Game4399AdAgent, TradPlusAndroidAdAgent);

enum class UnitySpecialAgent : int32_t {
  // iOSSpecialAgent starts with a small i like its C++ class, unlike IOSAccountAgent. The spelling
  // is part of the class name, so the two must not be made uniform here alone.
  AndroidSpecialAgent = 0, EmptySpecialAgent = 1, iOSSpecialAgent = 2, GooglePlaySpecialAgent = 3,
  TapTapSpecialAgent = 4,
};
JSON_ENUM(UnitySpecialAgent, AndroidSpecialAgent, EmptySpecialAgent, iOSSpecialAgent, GooglePlaySpecialAgent,
          TapTapSpecialAgent);

// The Java agents: channel code times 100 plus the kind (1 account, 2 pay, 3 special, 4 ad),
// with SamSung and HuaWei numbering ad 3 and special 4, PingXXPay sharing TapTap's code 3, and
// IOS and GamePop of kind 0.
enum class AndroidAgentType : int32_t {
  // None gives an empty package name. Any other member's name, in lower case, ends the Java
  // package name, so renaming a member changes the package that is asked for.
  None = 0, IOS = 100,
  // The account member lacks the "Play" of the other two: its package ends in "googleaccount",
  // while the pay one ends in "googleplaypay".
  GoogleAccount = 201, GooglePlayPay = 202, GooglePlaySpecial = 203,
  // In ChannelType the 300 of this block belongs to PingXX, and TapTap has no member there.
  TapTapAccount = 301, PingXXPay = 302, TapTapSpecial = 303,
  OppoAccount = 401, OppoPay = 402, OppoSpecial = 403, OppoAd = 404,
  VivoAccount = 501, VivoPay = 502, VivoSpecial = 503, VivoAd = 504,
  KuaiShouAccount = 701, KuaiShouPay = 702, KuaiShouSpecial = 703,
  BiliBiliAccount = 801, BiliBiliPay = 802, BiliBiliSpecial = 803,
  GamePop = 900,
  // The last digit does not give the kind by itself: 1003 is an ad agent here, while 303 is a
  // special agent. HuaWei's 1403 and 1404 are swapped in the same way.
  SamSungAccount = 1001, SamSungPay = 1002, SamSungAd = 1003, SamSungSpecial = 1004,
  GourdAccount = 1101, GourdPay = 1102, GourdSpecial = 1103,
  ShangYouAccount = 1201, ShangYouPay = 1202, ShangYouSpecial = 1203, ShangYouAd = 1204,
  Game4399Account = 1301, Game4399Pay = 1302, Game4399Special = 1303, Game4399Ad = 1304,
  // ChannelType has Steam at 1400 and no HuaWei member, so this block has no matching channel
  // there.
  HuaWeiAccount = 1401, HuaWeiPay = 1402, HuaWeiAd = 1403, HuaWeiSpecial = 1404,
  LianYun233Account = 1501, LianYun233Pay = 1502, LianYun233Special = 1503,
  XiaoMiAccount = 1701, XiaoMiPay = 1702, XiaoMiSpecial = 1703, XiaoMiAd = 1704,
  HeZi4399Account = 1801, HeZi4399Pay = 1802, HeZi4399Special = 1803, HeZi4399Ad = 1804,
  UCAccount = 1901, UCPay = 1902, UCSpecial = 1903, UCAd = 1904,
  // A channel need not have every kind; there is no special agent for ByteDance, for example.
  ByteDanceAccount = 2001, ByteDancePay = 2002,
  Game7723Account = 2101, Game7723Pay = 2102, Game7723Special = 2103,
  BaiDuAccount = 2201, BaiDuPay = 2202, BaiDuSpecial = 2203,
  MuMuAccount = 2301, MuMuPay = 2302, MuMuSpecial = 2303,
  XiaoMiGlobalPay = 2401,
};
// A number that fits the scheme may still have no member, such as 704, which would be an ad agent
// for KuaiShou.
JSON_ENUM(AndroidAgentType, None, IOS, GoogleAccount, GooglePlayPay, GooglePlaySpecial, TapTapAccount, PingXXPay,
          TapTapSpecial, OppoAccount, OppoPay, OppoSpecial, OppoAd, VivoAccount, VivoPay, VivoSpecial, VivoAd,
          KuaiShouAccount, KuaiShouPay, KuaiShouSpecial, BiliBiliAccount, BiliBiliPay, BiliBiliSpecial, GamePop,
          SamSungAccount, SamSungPay, SamSungAd, SamSungSpecial, GourdAccount, GourdPay, GourdSpecial,
          ShangYouAccount, ShangYouPay, ShangYouSpecial, ShangYouAd, Game4399Account, Game4399Pay,
          Game4399Special, Game4399Ad, HuaWeiAccount, HuaWeiPay, HuaWeiAd, HuaWeiSpecial, LianYun233Account,
          LianYun233Pay, LianYun233Special, XiaoMiAccount, XiaoMiPay, XiaoMiSpecial, XiaoMiAd, HeZi4399Account,
          HeZi4399Pay, HeZi4399Special, HeZi4399Ad, UCAccount, UCPay, UCSpecial, UCAd, ByteDanceAccount,
          ByteDancePay, Game7723Account, Game7723Pay, Game7723Special, BaiDuAccount, BaiDuPay, BaiDuSpecial,
          MuMuAccount, MuMuPay, MuMuSpecial, XiaoMiGlobalPay);

// RewardVideo is also what an AdConfig starts with, so the value alone does not show that a type
// was configured.
enum class AdType : int32_t { RewardVideo = 0, Interstitial = 1, Banner = 2, Splash = 3 };
JSON_ENUM(AdType, RewardVideo, Interstitial, Banner, Splash);

// ChinaMainland: the sign-in and registration views ask for privacy-policy consent.
enum class PrivacyPolicyKind : int32_t { ChinaMainland = 0, None = 1 };
// None is 1, so a zero value means ChinaMainland, the kind that asks for consent. Treating the
// number as a flag would invert the choice.
JSON_ENUM(PrivacyPolicyKind, ChinaMainland, None);

// The numbers are not a scale, since Once follows Always. A test for non-zero would merge the two
// and lose the single-edit limit.
enum class EditableKind : int32_t { Never = 0, Always = 1, Once = 2 };
JSON_ENUM(EditableKind, Never, Always, Once);

// Which account names the password sign-in takes.
enum class PasswordAuthAccountType : int32_t { Email = 0, Phone = 1, PhoneAndEmail = 2 };
// These are not bit flags: Email is 0 and PhoneAndEmail is 2, so masking cannot find Email.
// Compare with the single member and with PhoneAndEmail.
JSON_ENUM(PasswordAuthAccountType, Email, Phone, PhoneAndEmail);

// The Vietnam server is 2 here but 3 in RealNameCheckPolicy, so the two policies cannot be cast
// into each other.
enum class RealNameSourcePolicy : int32_t { ThirdPartyChannel = 0, KorvaneServer = 1, KorvaneServerVietnam = 2 };
JSON_ENUM(RealNameSourcePolicy, ThirdPartyChannel, KorvaneServer, KorvaneServerVietnam);

// ThirdPartyChannel is 4 here and 0 in the other two policies; a zero value means the local client
// check.
enum class RealNameCheckPolicy : int32_t {
  LocalClient = 0, LocalClientVietnam = 1, KorvaneServerChina = 2, KorvaneServerVietnam = 3, ThirdPartyChannel = 4,
};
JSON_ENUM(RealNameCheckPolicy, LocalClient, LocalClientVietnam, KorvaneServerChina, KorvaneServerVietnam,
          ThirdPartyChannel);

// Set per sign-in kind in AntiAddictionRelationConfig, which starts with ThirdPartyChannel.
enum class AntiAddictionCheckPolicy : int32_t { ThirdPartyChannel = 0, KorvaneChinaMainland = 1, KorvaneVietnam = 2 };
JSON_ENUM(AntiAddictionCheckPolicy, ThirdPartyChannel, KorvaneChinaMainland, KorvaneVietnam);

// The engine-side SDK wrappers a build can carry.
enum class UnitySdkType : int32_t {
  // Related wrappers are not adjacent: TradPlus holds 2, 6 and 7, and ToBid holds 10 to 12 and 20.
  // Test for members, not ranges. TapTap is 13 here but 17 in UniversalSdkType.
  None = 0, Bugly = 1, TradPlusGooglePlay = 2, UnityIAP = 3, GooglePlayGames = 4, IOSAccount = 5,
  TradPlusAndroid = 6, TradPlusIOS = 7, ThinkingAnalytics = 8, KTPlay = 9, ToBidAndroidCN = 10,
  ToBidAndroidGlobal = 11, ToBidiOS = 12, TapTap = 13, SteamAccount = 14, SteamPay = 15, NewPrivacy = 16,
  BytedanceAnalyse = 17, PDNS = 18, AndroidOAID = 19, ToBidiOSGlobal = 20, UMP = 21, FaceBookAgent = 22,
  FaceBookSDK = 23, FirebaseCrashlytics = 24, GTPush = 25, FirebaseAnalytics = 26, AppleGameCenter = 27,
  SolarEngine = 28, AppsFlyer = 29,
};
JSON_ENUM(UnitySdkType, None, Bugly, TradPlusGooglePlay, UnityIAP, GooglePlayGames, IOSAccount, TradPlusAndroid,
          TradPlusIOS, ThinkingAnalytics, KTPlay, ToBidAndroidCN, ToBidAndroidGlobal, ToBidiOS, TapTap,
          SteamAccount, SteamPay, NewPrivacy, BytedanceAnalyse, PDNS, AndroidOAID, ToBidiOSGlobal, UMP,
          FaceBookAgent, FaceBookSDK, FirebaseCrashlytics, GTPush, FirebaseAnalytics, AppleGameCenter,
          SolarEngine, AppsFlyer);

// The store area of an iOS build.
enum class EiOSArea : int32_t { iOS_CN = 0, iOS_HK = 1, iOS_MO = 2, iOS_TW = 3, iOS_OverSea = 4 };
// The prefix belongs to the name, so Hong Kong reads from "iOS_HK", not "HK". No member stands for
// an unknown area; zero is iOS_CN.
JSON_ENUM(EiOSArea, iOS_CN, iOS_HK, iOS_MO, iOS_TW, iOS_OverSea);

}  // namespace Halvern::Config
