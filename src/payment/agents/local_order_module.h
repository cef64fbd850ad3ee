// The orders the game started on this device, each pending or paid, for the game logic to keep
// and show; nothing else in the system calls it.
//
//   auto& orders = LocalOrderModule::Instance();   // loads the order-history file on first use
//   orders.StartPay(pay);                          // a new pending order (memory only)
//   orders.ConfirmOrder(pay);                      // paid
//   orders.Save();                                 // the game decides when
//   orders.ShowHistoryOrders(canvas);              // the order-history panel
//
// The file "historyOrders" in the app's files directory holds a JSON array of LocalOrderInfo,
// indented, replaced atomically and readable by the app only. When it is missing, or is not
// JSON (then it is first moved aside to "historyOrders.unreadable", so no save replaces it), the
// older "historyOrders" of the app's data directory, {"orders": [...]}, is read instead; that one
// is never written. A fresh install starts with no orders. A file that is there but cannot be
// read (an I/O error) is logged and left alone: the list starts empty and Save writes nothing
// for the life of the process.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/param_pay.h"
#include "platform/base/date_time.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/json/record.h"

namespace Halvern::Module {

class OrderHistoryPanel;

struct LocalOrderInfo {
  std::string orderId{};      // our order id (decimal text)
  std::string productName{};  // the order's product id
  int64_t timeTick = 0;       // made at, milliseconds since 1970-01-01 00:00 UTC
  bool isPayed = false;
  bool isPending = false;
};
JSON_RECORD(LocalOrderInfo, orderId, productName, timeTick, isPayed, isPending);

class LocalOrderModule {
 public:
  static constexpr bool Enable = true;

  // The older file's form.
  struct OldLocalOrderList {
    std::vector<LocalOrderInfo> orders{};
  };

  // Made, kept, then loaded, on first use.
  static LocalOrderModule& Instance();

  // The orders in the order they were started.
  std::vector<LocalOrderInfo> orders{};
  // The order being paid; nothing in the system sets it.
  std::optional<Agent::ParamPay> payingOrder{};

  // Forgets orders of the same id (an error log names it), then adds a pending order.
  void StartPay(const Agent::ParamPay& paramPay);
  // The order of the same id becomes paid and not pending; an unknown id changes nothing.
  void ConfirmOrder(const Agent::ParamPay& paramPay);
  // The first order with that id; null when none. Valid until the list changes.
  LocalOrderInfo* GetOrder(const std::string& id);
  // Nothing: the rows' check button calls it.
  void CheckOrder(const std::string& orderId);
  // Writes the list to the order-history file; a failure is logged. Nothing when the file could
  // not be read at load (logged).
  void Save();
  // Every order stops being pending; then Save.
  void RestorePendingOrders();
  std::shared_ptr<OrderHistoryPanel> ShowHistoryOrders(Platform::SceneObject* canvasRoot);
  // On a focus gain, drops payingOrder 0.75 s later (real time); a new call restarts the wait.
  void RestorePayingOrders(bool isFocus);

  // Milliseconds from 1970-01-01 00:00 UTC, read in local time, to the local reading time.
  static int64_t ConvertDateTimeToJava(const Platform::DateTime& time);

  // persistent files/"historyOrders", the data directory, and its "historyOrders".
  static std::string HistoryOrderPath();
  static std::string OldDirectoryPath();
  static std::string OldHistoryOrderPath();

 private:
  void Load();

  std::optional<Platform::RoutineId> _restoringCoroutine;
  bool unreadable_ = false;
  std::weak_ptr<Platform::Component> routine_owner_;
};

JSON_RECORD(LocalOrderModule::OldLocalOrderList, orders);

}  // namespace Halvern::Module
