// The China-mainland identity form under the SDK canvas: name and identity-card number, with
// confirm, quit and change-account buttons (the last two as the distro's real-name options
// allow).
//
//   VerifyRealNameView::LaunchSetRealNameViewObservable().Subscribe([](const LaunchAnswer& a) {
//     if (a->IsOk()) submit(a->Data().Name, a->Data().IdCardNumber);   // the form stays open
//   });
//   VerifyRealNameView::DoDestroy();                                   // when accepted
//
// One form at a time (a single instance). Confirm presses are reported at most once a second
// and only until the player pressed change account (1002, the account is logged out and the
// form removed) or quit (1003, the app quits). Showing and removing raise the account SDK's
// real-name view events with "0". The inputs are not checked here.
//
// Thread: the main thread.
#pragma once

#include <memory>

#include "platform/engine/scene_object.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "real_name/real_name_errors.h"
#include "real_name/real_name_flow_records.h"
#include "service_core/errors/result.h"

namespace Platform::UI {
class Button;
class InputField;
}  // namespace Platform::UI

namespace Korvane::RealName::UI {

using LaunchAnswer =
    std::shared_ptr<Services::Core::IResult<Model::LaunchSetRealNameViewResult, Model::LaunchSetRealNameViewError>>;

class VerifyRealNameView : public Platform::Component {
 public:
  static constexpr std::string_view kTemplatePath = "Prefabs/VerifyRealNameView";
  static constexpr std::string_view kFallbackPath = "Fallback/Prefabs/VerifyRealNameView";

  static Platform::Rx::Observable<LaunchAnswer> LaunchSetRealNameViewObservable();
  static std::shared_ptr<VerifyRealNameView> Show();
  static void DoDestroy();
  static void Hide();
  // The form on screen, or null.
  static std::shared_ptr<VerifyRealNameView> Current();

  std::shared_ptr<Platform::UI::InputField> nameInput;
  std::shared_ptr<Platform::UI::InputField> idInput;
  std::shared_ptr<Platform::UI::Button> confirmButton;
  std::shared_ptr<Platform::UI::Button> quitButton;
  std::shared_ptr<Platform::UI::Button> changeAccountButton;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void OnConfirm();
  void OnQuit();
  void OnChangeAccount();

  // Every press the open launches hear.
  Platform::Rx::Subject<LaunchAnswer> presses_;
  double lastConfirm_ = -1;
  bool left_ = false;
};

}  // namespace Korvane::RealName::UI
