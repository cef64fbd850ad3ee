#include "real_name_tour.h"

#include <atomic>
#include <chrono>

#include "facade/korvane_service.h"
#include "platform/async/delay.h"
#include "platform/base/log.h"
#include "platform/rx/task_bridge.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"
#include "real_name/verify_real_name_view.h"

namespace Korvane::Demo {
namespace {

using Generated::KorvaneSdkClient::KorvaneService;
using RealName::UI::VerifyRealNameView;

// An adult's number (born 1990-01-01) with its check digit.
constexpr const char* kAdultIdCard = "110101199001011237";

// Waits on frames until the form is up and wired; false once the check ended without it, or
// after 5 s.
template <typename T>
Platform::Task<bool> FormShown(const Platform::Task<T>& check) {
  for (int i = 0; i < 100 && !check.IsCompleted(); ++i) {
    auto view = VerifyRealNameView::Current();
    if (view && view->confirmButton && view->Object()->ActiveInHierarchy()) {
      co_await Platform::Delay(std::chrono::milliseconds(50));  // its buttons are wired on its first frame
      co_return true;
    }
    co_await Platform::Delay(std::chrono::milliseconds(50));
  }
  co_return false;
}

}  // namespace

Platform::Task<std::vector<std::string>> RealNameTour(bool* ok) {
  std::vector<std::string> lines;
  auto realName = KorvaneService::GetSdk()->RealName;
  if (!realName) {
    *ok = false;
    co_return std::vector<std::string>{"[real-name] the real-name module is not in this build"};
  }
  auto check = Platform::Rx::ToTask(realName->CheckStatus(RealName::Utils::ServerTimePoller::Instance()->GetCurrentTime()));
  auto shown = FormShown(check);
  const bool formOpened = co_await shown;
  if (formOpened) {
    lines.push_back("[real-name] no identity on record: the identity form opened");
    auto view = VerifyRealNameView::Current();
    view->nameInput->SetText("张三");
    view->idInput->SetText(kAdultIdCard);
    view->confirmButton->OnClick().Raise();
  }
  const auto answer = co_await check;
  if (!answer || !answer->IsOk()) {
    *ok = false;
    lines.push_back("[real-name] the check failed: " + (answer ? answer->Error().RawMessage.value_or("") : "no answer"));
    co_return lines;
  }
  const auto info = realName->GetCurrentRealNameInfo();
  const auto now = RealName::Utils::ServerTimePoller::Instance()->GetCurrentTime();
  const uint32_t age = info ? RealName::Utils::RealNameUtils::AgeAt(info->BirthDateUnixTime, now, 8 * 60) : 0;
  if (!info || age < 18) {
    *ok = false;
    lines.push_back("[real-name] the check passed without an adult's identity");
    co_return lines;
  }
  if (!formOpened) lines.push_back("[real-name] the identity on record was found: no form");
  lines.push_back("[real-name] passed as an adult (" + std::to_string(age) + " years) for user " + info->Uid);
  co_return lines;
}

Platform::Task<std::vector<std::string>> AntiAddictionTour(bool* ok) {
  std::vector<std::string> lines;
  auto sdk = KorvaneService::GetSdk();
  auto antiAddiction = sdk->AntiAddiction;
  if (!antiAddiction) {
    *ok = false;
    co_return std::vector<std::string>{"[anti-addiction] the anti-addiction client is not in this build"};
  }
  // The heartbeat's outcome is logged where its reply arrives, off the main thread.
  auto beat = std::make_shared<std::atomic<bool>>(false);
  auto heartbeats = Platform::Log::Subscribe([beat](const std::string& message, const std::string&, Platform::LogType) {
    if (message.find("HeartBeat Success") != std::string::npos) *beat = true;
  });
  auto check = Platform::Rx::ToTask(
      antiAddiction->CheckStatus(RealName::Utils::ServerTimePoller::Instance()->GetCurrentTime()));
  const auto answer = co_await check;
  if (!answer || !answer->IsOk()) {
    *ok = false;
    lines.push_back("[anti-addiction] play refused: " + (answer ? answer->Error().RawMessage.value_or("") : "no answer"));
    co_return lines;
  }
  lines.push_back("[anti-addiction] " + answer->Data().RawMessage.value_or("passed") + " under the " +
                  antiAddiction->CurrenAntiAddictionPolicy->TypeName() + " rules");
  auto poller = RealName::Utils::AntiAddictionPoller::Instance();
  if (!poller->IsPolling()) {
    // The China rules keep only minors under watch; the demo polls the adult to show the
    // session heartbeats a minor's play sends.
    lines.push_back("[anti-addiction] an adult is not polled by these rules: the demo starts the poller itself");
    poller->StartPolling(sdk->RealName, antiAddiction);
  }
  for (int i = 0; i < 100 && !*beat; ++i) co_await Platform::Delay(std::chrono::milliseconds(50));
  if (!*beat) {
    *ok = false;
    lines.push_back("[anti-addiction] no heartbeat reached the identity-check service within 5 s");
    co_return lines;
  }
  lines.push_back("[anti-addiction] the poller's first heartbeat reached the identity-check service");
  co_return lines;
}

}  // namespace Korvane::Demo
