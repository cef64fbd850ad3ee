// The agreements summary page, made from the UI template "Prefabs/PrivacySumWindow": one row
// naming the agreements already consented to, which reopens the native consent window, and
// one row per other agreement, which opens its page in the web view.
//
//   if (auto window = PrivacySumWindow::Instance()) window->Show(parent, 10, [] { ... });
//
// It fills itself on its first frame from the privacy manager's document; the close button runs
// the callback and destroys the window. Main thread only; one window at a time.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/scene_object.h"
#include "platform/json/rules.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace Korvane::Privacy {

class PrivacySumWindow : public Platform::Component {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/PrivacySumWindow";
  static constexpr const char* kRowPath = "bg/Scroll View/Viewport/Content/item";

  static std::shared_ptr<PrivacySumWindow> Instance();
  void Show(Platform::SceneObject* parent, int sortingOrder, std::function<void()> cb);
  // The names joined without separator, "和" before the last of two, "以及" before the last of
  // more.
  static std::string JoinNames(const std::vector<std::string>& names);

  std::shared_ptr<Platform::UI::Text> titleText;
  std::shared_ptr<Platform::UI::Image> bg;
  std::shared_ptr<Platform::UI::Button> unitBtn;
  std::shared_ptr<Platform::UI::Image> unitBg;
  std::shared_ptr<Platform::UI::Text> unitText;
  std::shared_ptr<Platform::UI::Button> closeBtn;
  std::shared_ptr<Platform::UI::Image> closeBtnImage;
  std::function<void()> closeCallback;
  std::optional<Platform::Json::Document> assetJObject;
  Platform::Json::Document agreementsList;
  std::vector<Platform::Json::Document> isAuthorizedList;
  std::vector<Platform::Json::Document> noAuthorizedList;
  std::shared_ptr<Platform::UI::Canvas> m_Canvas;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Fill();
  void AddRow(const Platform::Json::Document& agreement);
};

}  // namespace Korvane::Privacy
