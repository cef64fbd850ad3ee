/*
 * Runs the notice on a test engine and reads or presses its widgets through a UI driver. One test
 * takes away the templates one after the other; the other switches languages while the notice is
 * shown, hidden and shown again.
 */
#include "real_name/anti_addiction_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/localization.h"
#include "platform/base/errors.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/templates.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform/ui/text.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::UI {
namespace {

TEST(AntiAddictionView, AMissingTemplateFallsBackAndWithoutEitherNothingIsMade) {
  Platform::Testing::TestEngine engine;
  Platform::UI::Testing::UiDriver ui(engine);
  // Overriding with nullopt makes the main template unavailable, so Show has to build from the
  // fallback path.
  Platform::UI::Resources::Override(std::string(AntiAddictionView::kTemplatePath), std::nullopt);
  auto view = AntiAddictionView::Show("提示文本", true);
  engine.RunFrames(1);
  EXPECT_EQ(ui.TextOf("AntiAddictionView(Clone)/content/description/label"), "提示文本");
  // The press also empties the slot. With a notice still held, the later Show would reuse it and
  // load no template, so nothing would throw.
  ui.Press("我知道了");
  EXPECT_FALSE(AntiAddictionView::Current()) << "the plain notice works as the other";
  Platform::UI::Resources::Override(std::string(AntiAddictionView::kFallbackPath), std::nullopt);
  EXPECT_THROW(AntiAddictionView::Show("提示文本", true), Platform::InvalidOperationException);
}

TEST(AntiAddictionView, TheTitleAndLabelsFollowTheLanguageWhileShownAndKeepTheTemplatesTextsWithoutATranslation) {
  Platform::Testing::TestEngine engine;
  Platform::UI::Testing::UiDriver ui(engine);
  Services::Accounts::Localize::Localization::Instance().Inject(
      std::make_shared<Services::Accounts::ConcreteLocalization>());
  // Chinese deliberately lacks the title's term, so title and button take different paths through
  // the same redraw: the template's text and the translation.
  Platform::Localization::LocalizationManager::SetTerms("Chinese", {{"realname/known", "知道了"}});
  Platform::Localization::LocalizationManager::SetTerms("English", {{"realname/tips", "Notice"},
                                                                    {"realname/known", "Got it"}});
  AntiAddictionView::Show("text", true);
  const std::string title = "AntiAddictionView(Clone)/title/label";
  const std::string confirm = "AntiAddictionView(Clone)/content/buttonGroup/confirmButton";
  EXPECT_EQ(ui.TextOf(title), "温馨提示") << "no Chinese translation: the template's text";
  EXPECT_EQ(ui.TextOf(confirm), "知道了");
  Platform::Localization::LocalizationManager::SetCurrentLanguage("English");
  // The view posts its redraw to the main thread, so the new texts appear only once a frame has
  // run.
  engine.RunFrames(1);
  EXPECT_EQ(ui.TextOf(title), "Notice");
  EXPECT_EQ(ui.TextOf(confirm), "Got it");

  // Hiding drops the language subscription but keeps the view, so Current still returns it with
  // the English title.
  AntiAddictionView::Hide();
  Platform::Localization::LocalizationManager::SetCurrentLanguage("Chinese");
  engine.RunFrames(1);
  EXPECT_EQ(AntiAddictionView::Current()->title->GetText(), "Notice") << "hidden, it does not follow";
  AntiAddictionView::Show("text", true);
  // Back to the template's Chinese title, not the "Notice" last displayed: the fallback is the
  // text saved at creation, not whatever the label held before.
  EXPECT_EQ(ui.TextOf(title), "温馨提示");
}

}  // namespace
}  // namespace Korvane::RealName::UI
