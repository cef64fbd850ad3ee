/*
 * Reaches the Android activity through one component on the PrivacyViewManager's object, to read
 * the agreements JSON and to open the native consent window. OnCreate records the component in a
 * weak pointer, which Instance tries first before it looks on the manager's object or adds a new
 * one there.
 */
#include "platform/android/java_bridge.h"
#include "platform/android/java_object.h"
#include "platform/base/log.h"
#include "platform_services/consent/privacy_view_manager.h"

namespace Korvane::Privacy {
namespace {
std::weak_ptr<PrivacyNativeBridge>& Current() {
  static auto* current = new std::weak_ptr<PrivacyNativeBridge>();
  return *current;
}
}  // namespace

std::shared_ptr<PrivacyNativeBridge> PrivacyNativeBridge::Instance() {
  if (auto bridge = Current().lock(); bridge && bridge->IsAlive()) return bridge;
  auto manager = PrivacyViewManager::Instance();
  if (auto bridge = manager->Object()->GetComponent<PrivacyNativeBridge>()) return bridge;
  return manager->Object()->AddComponent<PrivacyNativeBridge>();
}

void PrivacyNativeBridge::OnCreate() { Current() = std::static_pointer_cast<PrivacyNativeBridge>(shared_from_this()); }

void PrivacyNativeBridge::OnDestroy() { activity_.reset(); }

std::shared_ptr<Platform::Android::JavaObject> PrivacyNativeBridge::Activity() {
  // Looked up once and kept until OnDestroy. When there is none, GetPrivacyJson logs the exception
  // and returns the empty text, while ShowAndroidPrivacyWindow lets it reach the caller.
  if (!activity_) activity_ = Platform::Android::JavaBridge::CurrentActivity();
  if (!activity_) throw Platform::NullReferenceException("The Android player has no current activity.");
  return activity_;
}

std::string PrivacyNativeBridge::GetPrivacyJson() {
  try {
    return Activity()->Call<std::string>("callGetProtocolsJson");
  } catch (...) {
    Platform::Log::Exception(std::current_exception());
    return "";
  }
}

void PrivacyNativeBridge::ShowAndroidPrivacyWindow() { Activity()->Call<void>("callShowPrivacy"); }

}  // namespace Korvane::Privacy
