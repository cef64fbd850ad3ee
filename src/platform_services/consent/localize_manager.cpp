/*
 * Holds a fixed table of dialog texts by number and picks one of three languages at each lookup.
 * The constructor fills the table and the lookups only read it. The device language is asked for
 * on each call rather than stored, so a changed culture shows at the next lookup.
 */
#include "platform_services/consent/localize_manager.h"

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Korvane::Common::Utils {

namespace {
// Compared with a lower-cased code, so it has to be lower case itself.
constexpr const char* kDefaultLanguage = "en";
}

// The instance is never deleted, so the reference stays valid until the process ends.
LocalizeManager& LocalizeManager::Instance() {
  // The table never changes, so one instance serves the whole process (made under the static
  // initialisation lock).
  static LocalizeManager* instance = new LocalizeManager();
  return *instance;
}

LocalizeManager::LocalizeManager() {
  // Each entry lists its texts in the field order of TextNode: zh, en, vi. Texts that end in a
  // colon are meant to have an error code appended by the caller. Numbers 9 to 11 have no entry
  // and take the unknown-number path.
  m_content = {
      {1, {"网络错误！", "Network Error！", "Lỗi mạng!"}},
      {2, {"返回", "Back", "Trở về"}},
      {3, {"警告", "Warning", "Cảnh báo"}},
      {4, {"退出", "Exit", "Thoát"}},
      {5, {"错误", "Error", "Lỗi"}},
      {6, {"重试", "Retry", "Thử lại"}},
      {7, {"隐私配置解析错误，错误码：", "The privacy configuration resolution failed,Error Code:",
           "Lỗi giải mã cấu hình riêng tư, Mã Lỗi:"}},
      {8, {"游戏配置解析错误", "The game configuration resolution failed", "Lỗi giải mã cấu hình trò chơi"}},
      {12, {"获取隐私数据超时，错误码：", "Get privacy configuration timeout,Error Code:",
            "Quá thời gian khi lấy cấu hình riêng tư, Mã Lỗi:"}},
      {13, {"隐私数据接口异常，错误码：", "The privacy api exception,Error Code:",
            "Lỗi ngoại lệ API dữ liệu riêng tư, Mã Lỗi:"}},
      {14, {"隐私数据接口未知错误，错误码：", "The privacy api unknown error,Error Code:",
            "Lỗi không xác định từ API dữ liệu riêng tư, Mã Lỗi:"}},
      {15, {"证书校验失败，请检查设备的系统时间是否正确，错误码：",
            "Certificate verification failed, please check if the device's system time is accurate.Error Code:",
            "Xác minh chứng chỉ thất bại, vui lòng kiểm tra xem thời gian hệ thống của thiết bị có chính xác không. Mã "
            "Lỗi:"}},
  };
}

std::string LocalizeManager::GetLocalTextById(int id) const {
  auto it = m_content.find(id);
  if (it == m_content.end()) {
    Platform::Log::Error("字体ID" + std::to_string(id) + "不存在！");
    return "";
  }
  std::string language = Platform::Text::ToLowerAscii(Platform::Application::CultureLanguage());
  const TextNode& node = it->second;
  if (language == "zh") return node.zh;
  if (language == "vi") return node.vi;
  // Both "en" and an unlisted code such as "fr" end at the English text; only the unlisted one is
  // logged.
  if (language != kDefaultLanguage)
    Platform::Log::Info(Platform::Text::FormatIndexed("字体 ID:{0}language:{1}版本不存在！已使用默认语言{2}",
                                                      {std::to_string(id), language, kDefaultLanguage}));
  return node.en;
}

std::string LocalizeManager::GetLocalArea() const { return Platform::Application::RegionName(); }

}  // namespace Korvane::Common::Utils
