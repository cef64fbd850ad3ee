/*
 * Two lookups keyed by prompt type: a name, which ShowPrompt logs, and the fixed content it puts
 * on the panel.
 */
#include "launcher/prompt_type.h"

namespace Korvane::Launcher {

// The switch has no default, so compilers can warn about an enumerator without a case; a value
// outside the enum falls through to the last return.
const char* ToString(PromptType type) noexcept {
  switch (type) {
    case PromptType::TimeOut: return "TimeOut";
    case PromptType::AppVersionDismatch: return "AppVersionDismatch";
    case PromptType::ServerDown: return "ServerDown";
    case PromptType::ServerOverload: return "ServerOverload";
    case PromptType::BundleDownloadError: return "BundleDownloadError";
    case PromptType::UpdatePackageError: return "UpdatePackageError";
    case PromptType::NeedUpdateAPK: return "NeedUpdateAPK";
    case PromptType::UnknownError: return "UnknownError";
  }
  return "UnknownError";
}

// The views point at string literals, so the content stays valid after the call.
std::optional<PromptContent> ContentOf(PromptType type) {
  switch (type) {
    case PromptType::TimeOut: return PromptContent{"服务器连接超时", "确定", PromptAction::ForceQuit, 3};
    case PromptType::AppVersionDismatch:
      return PromptContent{"检测到游戏更新\n请重新启动游戏", "更新", PromptAction::ForceQuit, 0};
    case PromptType::ServerDown: return PromptContent{"游戏服务器维护中", "退出", PromptAction::ForceQuit, 0};
    // The one prompt whose button closes the panel instead of leaving the game; it counts from 10
    // down to 1 before the button responds.
    case PromptType::ServerOverload:
      return PromptContent{"当前请求人数较多\n请稍候重试", "确定", PromptAction::ClosePrompt, 10};
    case PromptType::BundleDownloadError:
      return PromptContent{"游戏资源下载失败\n请检查网络连接并退出重试", "退出", PromptAction::ForceQuit, 0};
    case PromptType::UpdatePackageError:
      return PromptContent{"无法获取版本信息\n请尝试重新启动游戏", "退出", PromptAction::ForceQuit, 0};
    case PromptType::NeedUpdateAPK:
      return PromptContent{"检测到新游戏包体\n请前往应用商店进行更新", "前往更新", PromptAction::UpdateAPK, 0};
    default: return std::nullopt;
  }
}

}  // namespace Korvane::Launcher
