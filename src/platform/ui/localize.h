// A text that follows a localization term: the Localize component on a text element's object
// shows the term's text in the current language and sets it again whenever the language
// changes (platform/localization). Where the current language lacks the term (or has it
// empty), the text the element had when the term was set shows instead, so a template's
// default text stands in for a missing translation.
//
//   Title Text(text="登录") Localize(term=cloudsave/login)
//   object->GetOrAddComponent<Localize>()->SetTerm("cloudsave/login");
//
// The text it sets is the Text on the same object; it stops following when the component or
// its object is destroyed. Main thread only; a language switch from another thread reaches
// the text in the next frame.
#pragma once

#include <memory>
#include <string>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Platform::UI {

class Localize : public Component {
 public:
  const std::string& Term() const { return term_; }
  // Follows term from now on (the empty term: stops following and leaves the text).
  void SetTerm(std::string term);
  // Shows the term's text in the current language now.
  void OnLocalize();
  // What shows where the term has no text: the element's text when the first term was set.
  const std::string& FallbackText() const { return fallback_; }
  void SetFallbackText(std::string text) {
    fallback_ = std::move(text);
    fallback_set_ = true;
  }

 protected:
  void OnDestroy() override;

 private:
  void Apply(const std::string& value);

  std::string term_;
  std::string fallback_;
  bool fallback_set_ = false;
  Subscription follow_;
};

}  // namespace Platform::UI
