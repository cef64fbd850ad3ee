// The Ping++ pay panel ("Prefabs/PingXXPayWayPanel"), in two views:
//
// - The pay-way view (LaunchPanel): a button per pay way the build's "payway" sdk parameter
//   allows (a decimal of PingXXPayWay flags, on the PingXXPayAgent entry of the build
//   configuration), narrowed to the server's list when one is given, in the order WeChat app
//   pay, Alipay app pay, WeChat QR pay. A button answers Select with {"Channel": its pay way,
//   "ClientIp": ""}; the back button answers Cancel with both members empty. The answer comes
//   in the frame after the press, when the panel closes, and of several presses in that frame
//   the last one is the answer; a panel destroyed any other way answers Cancel with both
//   members null, so no purchase waits for ever. A server list that is not a JSON list of pay
//   ways (names, or numbers within 32 bits) is logged and the build's pay ways stay.
// - The QR view (ShowQRCode): the QR code of the pay URL (256 x 256, black on white), the order
//   number and the price. From 3 s on it shows its confirm button, and every 3 s, for 600 s,
//   it asks the payment feature (SdkCallback::QueryOrder) whether the order is paid, one
//   question at a time and none once the view closed; a paid answer reports success and closes
//   the view. Confirm reports success, cancel reports the cancel, each with an empty record.
//   Times are real time since start-up.
//
//   auto answer = co_await PingXXPayWayPanel::LaunchPanel(canvas, R"([1, 8])");
//
// Without a "payway" parameter (or with one that is no number) the panel offers no pay way, and
// the player can only go back. Main thread only; the panel template, the pay-way atlas and the
// layout are the build's.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "agent_hub/agents/base_pay_agent.h"
#include "platform/async/task.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Halvern {
class ScreenAdaptComponent;
}

namespace Halvern::Agent {
class PingXXPayAgent;
}

namespace Halvern::Module {

enum class PingXXPayWay : int32_t { wxpay = 1, alipay = 2, wx_pub_qr = 8 };

// One pay way as the panel shows it.
struct PayWayConfigInfo {
  PayWayConfigInfo(std::string name, std::string sprite, std::string payWay)
      : spriteName(std::move(sprite)), Name(std::move(name)), PayWay(std::move(payWay)) {}
  std::string spriteName;  // the icon in the pay-way atlas
  std::string Name;        // the button's label
  std::string PayWay;      // the Ping++ channel sent to the server
};

class PingXXPayWayPanel : public Platform::Component {
 public:
  using PrePayResult = Agent::BasePayAgent::PrePayResult;

  static constexpr const char* PREFAB_PATH = "Prefabs/PingXXPayWayPanel";
  static constexpr const char* kAtlasPath = "ArtAsset/Atlas/PayWayAtlas";

  // The pay-way view under parentTransform; its answer.
  static Platform::Task<PrePayResult> LaunchPanel(Platform::SceneObject* parentTransform,
                                                  const std::string& supportPayWay);
  // The QR view of a QR payment. FormatException for an order id that is no 64-bit number,
  // ArgumentException for a URL the code cannot hold; nothing is shown then.
  static void ShowQRCode(const std::string& orderId, int32_t price, const std::string& qrCodeUrl,
                         const std::shared_ptr<Agent::PingXXPayAgent>& agent, Platform::SceneObject* parentTransform);
  // "¥" and the price (hundredths of a yuan) with two decimals: 600 -> "¥6.00".
  static std::string HandlePriceText(int32_t price);

  // The fixed pay-way table, keyed by the PingXXPayWay names ("qpay" is never offered).
  static const std::map<std::string, PayWayConfigInfo>& channelList();

  // ---- parts and state ----
  std::weak_ptr<Agent::PingXXPayAgent> agent;  // QR view only
  Platform::SceneObject* m_ContentNode = nullptr;
  Platform::SceneObject* m_CenterNode = nullptr;
  Platform::SceneObject* m_QRCodeNode = nullptr;
  std::shared_ptr<Platform::UI::RawImage> m_QRCodeRawImage;
  std::shared_ptr<Platform::UI::Text> m_OrderInfoText;
  std::shared_ptr<Platform::UI::Text> m_priceText;
  std::shared_ptr<Platform::UI::Button> m_ConfirmBtn;
  std::shared_ptr<Platform::UI::Button> m_CancelBtn;
  Platform::SceneObject* unit = nullptr;
  Agent::BasePayAgent::PingppExtra _pingppExtra{};
  std::shared_ptr<const Platform::UI::SpriteAtlas> atlas;
  std::shared_ptr<ScreenAdaptComponent> screenAdaptComponent;
  int64_t orderId = 0;
  bool _isShouldQueryOrder = false;
  std::string _overrideSupprotPayWay{};
  double lastRecordTime = 0;
  double startTime = 0;
  double maxQueryTime = 600;
  double timeToShowConfirmBtn = 3;

  // The answer the open pay-way view gives, and the task that carries it.
  static PrePayResult _prePayResult;
  static const std::shared_ptr<Platform::TaskCompletionSource<PrePayResult>>& _task();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  static std::shared_ptr<PingXXPayWayPanel> Make(Platform::SceneObject* parentTransform);
  // The allowed flags of the build, narrowed by the server's list; none when nothing is allowed.
  int32_t AllowedPayWays() const;
  void MakeButton(const PayWayConfigInfo& info);
  void Answer(PrePayResult result);
  void ScheduleClose();
  void CloseView();
  void Poll();
  void Report(bool paid);

  // The answer task of this pay-way view; null for a QR view.
  std::shared_ptr<Platform::TaskCompletionSource<PrePayResult>> answer_;
  PrePayResult answer_value_{};
  bool close_scheduled_ = false;
  bool query_in_flight_ = false;
};

}  // namespace Halvern::Module
