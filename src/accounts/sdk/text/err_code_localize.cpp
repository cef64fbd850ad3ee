#include "accounts/sdk/text/err_code_localize.h"

namespace Korvane::Services::Accounts::Localize {

using Sdk::LegacyErrCode;

const std::map<LegacyErrCode, std::string>& ErrCodeLocalize::err2Message() {
  static const auto* table = new std::map<LegacyErrCode, std::string>{
      {LegacyErrCode::ConnectError, "连接失败，请稍后再尝试"},
      {LegacyErrCode::Success, "成功"},
      {LegacyErrCode::Unknow_error, "未知错误"},
      {LegacyErrCode::Not_in_the_time_zone, "不在开放时间内"},
      {LegacyErrCode::Not_found, "未找到相关数据"},
      {LegacyErrCode::Svr_not_working, "服务器维护中，请稍后再试"},
      {LegacyErrCode::Operate_too_often, "该操作过于频繁，请稍后再试"},
      {LegacyErrCode::Data_repeat, "数据重复"},
      {LegacyErrCode::Version_not_match, "版本不匹配，请更新到最新版本"},
      {LegacyErrCode::Convert_err, "数据转换错误"},
      {LegacyErrCode::Invalid, "没验证过邮箱的账户"},
      {LegacyErrCode::Is_forbidden, "该操作已被禁止"},
      {LegacyErrCode::Passwd_err, "您输入的密码有误, 请重新尝试"},
      {LegacyErrCode::Account_mismatch_passwd, "账号与密码不匹配"},
      {LegacyErrCode::Account_forbidden, "您的账号已冻结了"},
      {LegacyErrCode::Account_repeat, "该账号已存在"},
      {LegacyErrCode::Account_format_err, "账号格式错误"},
      {LegacyErrCode::Passwd_format_err, "密码格式错误"},
      {LegacyErrCode::BindInfo_format_err, "绑定信息格式错误"},
      {LegacyErrCode::BindInfo_already_in_use, "该绑定信息已被使用"},
      {LegacyErrCode::Account_had_been_bound, "该账号已被绑定"},
      {LegacyErrCode::None_free_game_server, "暂无空闲的游戏服务器"},
      {LegacyErrCode::None_center_server, "中心服务器不可用"},
      {LegacyErrCode::None_login_server, "登录服务器不可用"},
      {LegacyErrCode::None_gateway, "网关不可用"},
      {LegacyErrCode::None_game_server, "游戏服务器不可用"},
      {LegacyErrCode::None_battle_server, "战斗服务器不可用"},
      {LegacyErrCode::None_chat_server, "聊天服务器不可用"},
      {LegacyErrCode::None_file_server, "文件服务器不可用"},
      {LegacyErrCode::None_friend_server, "好友服务器不可用"},
      {LegacyErrCode::None_save_server, "存档服务器不可用"},
      {LegacyErrCode::None_cross_server, "跨服服务器不可用"},
      {LegacyErrCode::None_sdk_server, "SDK服务器不可用"},
      {LegacyErrCode::Token_verify_err, "登录凭证校验失败，请重新登录"},
      {LegacyErrCode::Account_have_none_player, "该账号下没有角色"},
      {LegacyErrCode::Sign_failed, "签名校验失败"},
      {LegacyErrCode::Record_upload_failed, "存档上传失败"},
      {LegacyErrCode::Record_cannot_find, "找不到存档"},
      {LegacyErrCode::Record_mac_already_bind, "该设备已绑定存档"},
      {LegacyErrCode::Record_bind_limit, "存档绑定次数已达上限"},
      {LegacyErrCode::Account_without_bind_info, "该账号没有绑定信息"},
      {LegacyErrCode::Already_get_it, "已经领取过了"},
      {LegacyErrCode::Pf_id_not_match, "平台标识不匹配"},
      {LegacyErrCode::LoginSvr_not_match, "登录服务器不匹配"},
      {LegacyErrCode::GameInfo_set_fail, "游戏信息设置失败"},
      {LegacyErrCode::Name_format_err, "名称格式错误"},
      {LegacyErrCode::Create_Player_failed, "创建角色失败"},
      {LegacyErrCode::Email_try_send_please_check, "邮件已发送，请查收"},
      {LegacyErrCode::Login_queue_full, "登录排队人数过多，请稍后重试"},
      {LegacyErrCode::Phone_not_verify, "手机号尚未验证"},
      {LegacyErrCode::Email_not_verify, "邮箱尚未验证"},
      {LegacyErrCode::Email_unreachable, "邮件无法送达，请检查邮箱地址"},
      {LegacyErrCode::Email_format_err, "邮箱格式错误"},
      {LegacyErrCode::Account_not_found, "账号不存在"},
      {LegacyErrCode::Record_bind_max, "存档绑定数量已达上限"},
      {LegacyErrCode::Change_times_max, "修改次数已达上限"},
      {LegacyErrCode::Account_none, "账号为空"},
      {LegacyErrCode::BindInfo_had_been_bound, "该信息已被其他账号绑定"},
      {LegacyErrCode::Net_err_try_again, "网络异常，请稍后尝试"},
      {LegacyErrCode::SMS_unreachable, "发送验证码过于频繁，请稍后尝试"},
      {LegacyErrCode::Closed_by_gm, "已被管理员关闭"},
      {LegacyErrCode::Phone_format_err, "手机号格式错误"},
      {LegacyErrCode::remoteCloudSaveDataBroke, "云端存档损坏，请联系客服人员以寻求更多支持"},
      {LegacyErrCode::Banned, "操作频繁，请稍后再试"},
      {LegacyErrCode::Offline, "服务器异常，请稍后重新登录"},
      {LegacyErrCode::DataHashChanged, "存档完整性校验异常，请稍后重试"},
  };
  return *table;
}

std::string ErrCodeLocalize::GetMessage(LegacyErrCode errCode) {
  const auto& table = err2Message();
  auto it = table.find(errCode);
  return it != table.end() ? it->second : Sdk::NameOf(errCode);
}

}  // namespace Korvane::Services::Accounts::Localize
