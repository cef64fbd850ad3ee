// The local order history panel ("OrderHistoryPanel"): one row per order of
// LocalOrderModule::Instance(), in list order, each with its id, local date and time, product
// and state ("支付成功" with a done mark when paid, "支付失败" with a check button otherwise).
// The back button closes it. Rows are copies of the hidden row the panel holds; a row shown
// once is kept and filled again on each refresh.
//
//   OrderHistoryPanel::Show(nullptr);   // under the first canvas of the scene
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "payment/agents/local_order_module.h"
#include "platform/base/date_time.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"

namespace Halvern::Module {

class OrderHistoryPanel : public Platform::Component {
 public:
  static constexpr const char* kPrefabPath = "OrderHistoryPanel";

  // The panel under root (null: the first canvas of the scene); null, after the error log
  // "Root Transform Not Exist!", when there is no canvas.
  static std::shared_ptr<OrderHistoryPanel> Show(Platform::SceneObject* root);
  // Fills the rows from the module's orders.
  void Refresh();

  Platform::SceneObject* _itemContainer = nullptr;
  Platform::SceneObject* _orderItemProto = nullptr;
  std::shared_ptr<Platform::UI::Text> _tipsText;

 protected:
  void OnCreate() override;
  void OnStart() override;
};

class OrderItem : public Platform::Component {
 public:
  // The local date and time of a time tick: 1970-01-01 00:00 UTC read in local time, plus
  // timeStamp milliseconds. ArgumentOutOfRangeException when that leaves years 1-9999.
  static Platform::DateTime GetTime(int64_t timeStamp);
  // Fills the row; a time out of range leaves the date empty (logged), the rest as ever.
  OrderItem& Setup(const LocalOrderInfo& order);

  LocalOrderInfo orderInfo{};
  std::shared_ptr<Platform::UI::Text> orderIdText;
  std::shared_ptr<Platform::UI::Text> dateText;
  std::shared_ptr<Platform::UI::Text> productNameText;
  std::shared_ptr<Platform::UI::Text> stateText;
  std::shared_ptr<Platform::UI::Button> checkButton;
  std::shared_ptr<Platform::UI::Button> doneButton;

 protected:
  void OnCreate() override;
};

}  // namespace Halvern::Module
