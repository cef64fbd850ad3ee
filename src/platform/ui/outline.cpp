#include "platform/ui/outline.h"

#include <set>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"

namespace Platform::UI {
namespace {

constexpr const char* kMasked = "\"••••\"";

class Writer {
 public:
  Writer() {
    // Text elements that show a sensitive field's content, wherever they sit.
    for (const auto& field : Engine::FindObjectsOfType<InputField>(true))
      if (field->IsSensitive() && field->TextComponent()) secret_texts_.insert(field->TextComponent());
  }

  void Write(const SceneObject& object, int depth, bool layer_root) {
    if (!Visible(object)) return;
    if (!layer_root)
      if (auto canvas = object.GetComponent<Canvas>(); canvas && canvas->OverrideSorting()) return;  // its own layer
    OutlineEntry entry = Describe(object);
    size_t mark = out_.size();
    out_ += std::string(depth * 2, ' ') + object.Name();
    for (const auto& part : entry.parts) out_ += " " + part;
    out_ += "\n";
    size_t after_line = out_.size();
    if (!entry.fold_children)
      for (const auto& child : object.Children()) Write(*child, depth + 1, false);
    if (entry.parts.empty() && out_.size() == after_line) out_.resize(mark);
  }

  std::string Take() { return std::move(out_); }

 private:
  static bool Visible(const SceneObject& object) {
    return object.IsAlive() && object.ActiveInHierarchy() && GroupStateOf(object).alpha > 0;
  }

  static std::string Disabled(const Selectable& s) { return s.IsPressable() ? "" : " disabled"; }

  OutlineEntry Describe(const SceneObject& object) const {
    OutlineEntry e;
    for (const auto& component : object.Components()) {
      if (!component->Enabled()) continue;
      Component* c = component.get();
      if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        if (canvas->IsRootCanvas() || canvas->OverrideSorting())
          e.parts.push_back("[Canvas order=" + std::to_string(canvas->SortingOrder()) + "]");
      } else if (auto* button = dynamic_cast<Button*>(c)) {
        e.parts.push_back("[Btn " + QuoteForOutline(button->Label()) + Disabled(*button) + "]");
        e.fold_children = true;
      } else if (auto* toggle = dynamic_cast<Toggle*>(c)) {
        e.parts.push_back(std::string(toggle->IsOn() ? "[x]" : "[ ]") + " " + QuoteForOutline(toggle->Label()) +
                          (toggle->IsPressable() ? "" : " (disabled)"));
        e.fold_children = true;
      } else if (auto* field = dynamic_cast<InputField*>(c)) {
        std::string part = "[Input";
        if (field->GetText().empty()) part += " ph=" + QuoteForOutline(field->PlaceholderText());
        else part += " " + (field->IsSensitive() ? std::string(kMasked) : QuoteForOutline(field->GetText()));
        if (field->IsSensitive()) part += " password";
        if (field->ReadOnly()) part += " read-only";
        e.parts.push_back(part + Disabled(*field) + "]");
        e.fold_children = true;
      } else if (auto* dropdown = dynamic_cast<Dropdown*>(c)) {
        const auto& options = dropdown->Options();
        std::string shown = dropdown->Value() < static_cast<int>(options.size()) ? options[dropdown->Value()].text : "";
        e.parts.push_back("[Dropdown " + QuoteForOutline(shown) + " " + std::to_string(dropdown->Value() + 1) + "/" +
                          std::to_string(options.size()) + (dropdown->IsExpanded() ? " open" : "") +
                          Disabled(*dropdown) + "]");
        e.fold_children = true;
      } else if (auto* text = dynamic_cast<Text*>(c)) {
        if (secret_texts_.count(text)) e.parts.push_back(std::string("[Text ") + kMasked + "]");
        else if (!text->GetText().empty()) e.parts.push_back("[Text " + QuoteForOutline(text->PlainText()) + "]");
      } else if (auto* raw = dynamic_cast<RawImage*>(c)) {
        if (raw->Texture())
          e.parts.push_back("[RawImage " + std::to_string(raw->Texture()->Width()) + "x" +
                            std::to_string(raw->Texture()->Height()) + "]");
      } else if (dynamic_cast<ScrollRect*>(c)) {
        e.parts.push_back("[Scroll]");
      } else if (auto* source = dynamic_cast<OutlineSource*>(c)) {
        source->DescribeForOutline(e);
      }
    }
    if (e.parts.empty())
      if (auto image = object.GetComponent<Image>(); image && image->Enabled() && !image->Sprite().empty())
        e.parts.push_back("[Image " + image->Sprite() + "]");
    return e;
  }

  std::set<const Text*> secret_texts_;
  std::string out_;
};

}  // namespace

std::string QuoteForOutline(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') (out += '\\') += c;
    else out += c;
  }
  return out + "\"";
}

std::string Outline() {
  Writer writer;
  for (const auto& layer : Canvas::InDrawOrder()) writer.Write(*layer->Object(), 0, true);
  return writer.Take();
}

std::string Outline(const SceneObject& root) {
  Writer writer;
  writer.Write(root, 0, true);
  return writer.Take();
}

}  // namespace Platform::UI
