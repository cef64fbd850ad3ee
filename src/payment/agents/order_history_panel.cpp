/*
 * Lists the locally kept orders as rows in a scroll container and lets the player have an unpaid
 * one checked. Show copies the panel template and adds the component; OnCreate then looks up the
 * nodes, and OnStart does the first Refresh. Refresh pairs orders with rows by order id and hands
 * each order to OrderItem::Setup, which fills the row.
 */
#include "payment/agents/order_history_panel.h"

#include "payment/agents/pay_templates.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/object_copy.h"

namespace Halvern::Module {

namespace UI = Platform::UI;

namespace {

// One null stands for both a missing node and a missing component.
template <typename T>
std::shared_ptr<T> PartOf(Platform::SceneObject& root, const char* path) {
  auto* node = root.Find(path);
  return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace

std::shared_ptr<OrderHistoryPanel> OrderHistoryPanel::Show(Platform::SceneObject* root) {
  if (!root)
    if (auto canvas = Platform::Engine::FindObjectOfType<UI::Canvas>()) root = canvas->Object();
  if (!root) {
    Platform::Log::Error("Root Transform Not Exist!");
    return nullptr;
  }
  auto object = UI::Instantiate(Agent::detail::LoadPayTemplate(kPrefabPath), root);
  return object->AddComponent<OrderHistoryPanel>();
}

void OrderHistoryPanel::OnCreate() {
  _itemContainer = Object()->Find("Table/Viewport/Content");
  _orderItemProto = _itemContainer ? _itemContainer->FindChild("OrderItem") : nullptr;
  // The template is a source for copies and stays hidden itself.
  if (_orderItemProto) _orderItemProto->SetActive(false);
  _tipsText = PartOf<UI::Text>(*Object(), "BottomBar/Tips");
  if (auto back = PartOf<UI::Button>(*Object(), "TopBar/BackButton"))
    back->OnClick().Add([weak = weak_from_this()] {
      // The listener holds the panel weakly, so a press that comes after the panel is gone does
      // nothing.
      if (auto self = weak.lock(); self && self->IsAlive()) Platform::Engine::Destroy(self->Object());
    });
}

void OrderHistoryPanel::OnStart() { Refresh(); }

void OrderHistoryPanel::Refresh() {
  if (!_itemContainer) return;
  const auto rows = _itemContainer->Children();
  // Everything is hidden first, so a row appears only if the loop below looks at it or adds it.
  // The list was taken before that loop, so rows added there are not searched for later orders of
  // the same refresh.
  for (const auto& row : rows) row->SetActive(false);
  for (const auto& order : LocalOrderModule::Instance().orders) {
    std::shared_ptr<OrderItem> item;
    // The first child is the row template; each row looked at is shown again.
    for (size_t i = 1; i < rows.size() && !item; ++i) {
      if (!rows[i]->IsAlive()) continue;
      rows[i]->SetActive(true);
      auto candidate = rows[i]->GetComponent<OrderItem>();
      if (candidate && candidate->orderInfo.orderId == order.orderId) item = candidate;
    }
    if (!item) {
      // Without a template no new row can be made, so filling ends at the first order that has no
      // row yet.
      if (!_orderItemProto) return;
      auto row = UI::Instantiate(*_orderItemProto, _itemContainer);
      row->SetActive(true);
      item = row->AddComponent<OrderItem>();
    }
    item->Setup(order);
  }
}

// The shift to local time is applied to the start of 1970 and the milliseconds are added
// afterwards: in a UTC+8 zone, 86400000 gives 1970-01-02 08:00.
Platform::DateTime OrderItem::GetTime(int64_t timeStamp) {
  return Platform::ToLocal(Platform::DateTime::FromUnixSeconds(0)).Add(Platform::TimeSpan::FromMilliseconds(timeStamp));
}

void OrderItem::OnCreate() {
  auto& root = *Object();
  orderIdText = PartOf<UI::Text>(root, "OrderIdText");
  dateText = PartOf<UI::Text>(root, "DateText");
  productNameText = PartOf<UI::Text>(root, "ProductNameText");
  stateText = PartOf<UI::Text>(root, "StateText");
  checkButton = PartOf<UI::Button>(root, "Operation/CheckButton");
  doneButton = PartOf<UI::Button>(root, "Operation/DoneButton");
  // Neither button shows until Setup knows whether the order is paid.
  if (checkButton) checkButton->Object()->SetActive(false);
  if (doneButton) doneButton->Object()->SetActive(false);
  if (checkButton)
    checkButton->OnClick().Add([weak = weak_from_this()] {
      auto self = std::static_pointer_cast<OrderItem>(weak.lock());
      if (!self || !self->IsAlive()) return;
      // The id is read at the press, not captured, so a refilled row checks the order it shows
      // now.
      Platform::Log::Info("OnClick_CheckOrder : " + self->orderInfo.orderId);
      LocalOrderModule::Instance().CheckOrder(self->orderInfo.orderId);
    });
}

OrderItem& OrderItem::Setup(const LocalOrderInfo& order) {
  // The copy is kept for later: Refresh matches rows by its order id, and the check button sends
  // that id.
  orderInfo = order;
  if (orderIdText) orderIdText->SetText(order.orderId);
  if (dateText) {
    // One row with a time no calendar holds (a damaged file) must not hide the others: it is
    // shown without a date.
    std::string date;
    try {
      date = GetTime(order.timeTick).ToSortableText();
    } catch (const Platform::ArgumentOutOfRangeException&) {
      Platform::Log::Error("OrderItem: the order " + order.orderId + " has a time out of range; shown without a date");
    }
    dateText->SetText(date);
  }
  if (productNameText) productNameText->SetText(order.productName);
  if (stateText) stateText->SetText(order.isPayed ? "支付成功" : "支付失败");
  if (doneButton) doneButton->Object()->SetActive(order.isPayed);
  if (checkButton) checkButton->Object()->SetActive(!order.isPayed);
  return *this;
}

}  // namespace Halvern::Module
