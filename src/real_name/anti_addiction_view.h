// The anti-addiction notice under the SDK canvas: a title, the refusal or notice text and the
// buttons its kind allows. A notice (justShowNotice) has only the acknowledge button, which
// removes it; a block has quit and change account as the distro's anti-addiction options allow,
// and no button at all when both are off (it stays until the game or a later Show changes it).
//
//   AntiAddictionView::Show("未成年人只能在20时至21时进行游戏", /*justShowNotice=*/false);
//   AntiAddictionView::Current()->DoDestroy();
//
// One notice at a time (a single instance): a second Show keeps the same view and replaces its
// text and button set. Show raises the account SDK's should-show event and DoDestroy the
// should-close event, both with empty text; Hide raises nothing. The title and labels are the
// current language's, the template's own where a text has no translation, and follow the
// language while the notice is shown.
//
// Thread: the main thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {
class Button;
class Text;
}  // namespace Platform::UI

namespace Korvane::RealName::UI {

class AntiAddictionView : public Platform::Component {
 public:
  static constexpr std::string_view kTemplatePath = "Prefabs/AntiAddictionView";
  static constexpr std::string_view kFallbackPath = "Fallback/Prefabs/AntiAddictionView";

  static std::shared_ptr<AntiAddictionView> Show(const std::string& desc, bool justShowNotice);
  // Deactivates the notice, which keeps its state.
  static void Hide();
  // The notice on screen (or hidden), or null.
  static std::shared_ptr<AntiAddictionView> Current();

  void RefreshDesc(const std::string& desc);
  // Removes the notice and forgets it.
  void DoDestroy();

  // The notice may simply be acknowledged.
  bool justShowNotice = false;

  std::shared_ptr<Platform::UI::Text> title;
  std::shared_ptr<Platform::UI::Text> description;
  std::shared_ptr<Platform::UI::Button> quitButton;
  std::shared_ptr<Platform::UI::Button> changeAccountButton;
  std::shared_ptr<Platform::UI::Button> confirmButton;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  // Texts in the current language and the button set of justShowNotice and the options.
  void Refresh();
  void OnQuit();
  void OnChangeAccount();
  void OnConfirm();

  std::shared_ptr<Platform::UI::Text> quitLabel_;
  std::shared_ptr<Platform::UI::Text> changeAccountLabel_;
  std::shared_ptr<Platform::UI::Text> confirmLabel_;
  // The template's title and button labels, shown where a text has no translation.
  std::array<std::string, 4> builtIn_{};
  Platform::Subscription language_;
};

}  // namespace Korvane::RealName::UI
