/*
 * Moves values between each adapter's configuration record and the component beside it:
 * ApplyConfig writes to the component, CopyProperty reads from it. Apart from the callback
 * adapter, ApplyConfig fetches the component through Required, so a missing one throws before
 * anything is changed; during a flip AdaptManager catches that and goes on with the next adapter.
 * The animator adapter also parses text entries with the two readers at the top, and the transform
 * adapter can reapply its record each frame.
 */
#include "agent_hub/screen_adapt/adapters.h"

#include <charconv>

#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/number_text.h"

namespace Korvane::ScreenAdapt {
namespace {

// Takes the whole trimmed text or nothing: "0.5" reads as 0.5, while "0.5f" gives nullopt because
// parsing stops before the end.
std::optional<float> ReadFloat(std::string_view text) {
  text = Platform::Text::Trim(text);
  // from_chars does not accept a leading plus sign, so one is removed first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Other spellings such as "yes" or "1" give nullopt, so the caller can report them instead of
// taking them for false.
std::optional<bool> ReadBool(std::string_view text) {
  text = Platform::Text::Trim(text);
  if (Platform::Text::EqualsIgnoreCaseAscii(text, "true")) return true;
  if (Platform::Text::EqualsIgnoreCaseAscii(text, "false")) return false;
  return std::nullopt;
}

}  // namespace

// ---- AnimatorAdapt ----

void AnimatorAdapt::ApplyConfig(const AnimatorAdaptConfig& config) {
  auto animator = Required();
  for (const auto& entry : config.animParams) {
    auto parts = Platform::Text::Split(entry, "|");
    // Relies on Split giving at least one part: an empty entry becomes an empty kind and ends in
    // the unsupported-kind log. Only the kind is lower-cased; the name is passed on as written.
    std::string kind = Platform::Text::ToLowerAscii(parts[0]);
    auto malformed = [&] { Platform::Log::Error("Malformed animator parameter \"" + entry + "\""); };
    bool known = kind == "int" || kind == "float" || kind == "bool" || kind == "trigger";
    if (!known) {
      Platform::Log::Error(std::string(kUnsupportedKindLog) + parts[0]);
      continue;
    }
    // Guards the reads of parts[1] and parts[2] below. "int|Short" has 2 parts where 3 are needed
    // and is skipped; "trigger|Go" is complete with 2.
    if (parts.size() < (kind == "trigger" ? 2u : 3u)) {
      malformed();
      continue;
    }
    const std::string& name = parts[1];
    if (kind == "int") {
      if (auto v = Platform::Json::ParseInteger<int32_t>(parts[2])) animator->SetInteger(name, *v);
      else malformed();
    } else if (kind == "float") {
      if (auto v = ReadFloat(parts[2])) animator->SetFloat(name, *v);
      else malformed();
    } else if (kind == "bool") {
      if (auto v = ReadBool(parts[2])) animator->SetBool(name, *v);
      else malformed();
    } else {
      animator->SetTrigger(name);
    }
  }
  // Played after the loop, so the parameters are already set when the state is asked for.
  if (!config.animName.empty()) animator->Play(config.animName);
}

// ---- CallbackAdapt ----

void CallbackAdapt::ApplyConfig(const CallbackAdaptConfig& config) { config.changeCallback.Raise(config.param); }

// ---- CameraAdapt ----

void CameraAdapt::ApplyConfig(const CameraAdaptConfig& config) { Required()->SetOrthographicSize(config.orthographicSize); }

void CameraAdapt::CopyProperty(CameraAdaptConfig& config) { config.orthographicSize = Required()->OrthographicSize(); }

// ---- CanvasAdapt ----

void CanvasAdapt::ApplyConfig(const CanvasAdaptConfig& config) {
  auto scaler = Required();
  scaler->SetReferenceResolution(config.referenceResolution);
  scaler->SetMatchWidthOrHeight(config.matchWidthOrHeight);
}

void CanvasAdapt::CopyProperty(CanvasAdaptConfig& config) {
  auto scaler = Required();
  config.referenceResolution = scaler->ReferenceResolution();
  config.matchWidthOrHeight = scaler->MatchWidthOrHeight();
}

// ---- GridLayoutGroupAdapt ----

void GridLayoutGroupAdapt::ApplyConfig(const GridLayoutGroupAdaptConfig& config) {
  auto grid = Required();
  grid->SetPadding(config.padding);
  grid->SetCellSize(config.cellSize);
  grid->SetSpacing(config.spacing);
  grid->SetStartCorner(config.startCorner);
  grid->SetStartAxis(config.startAxis);
  grid->SetChildAlignment(config.childAlignment);
  grid->SetConstraint(config.constraint);
  grid->SetConstraintCount(config.constraintCount);
}

void GridLayoutGroupAdapt::CopyProperty(GridLayoutGroupAdaptConfig& config) {
  auto grid = Required();
  config.padding = grid->Padding();
  config.cellSize = grid->CellSize();
  config.spacing = grid->Spacing();
  config.startCorner = grid->StartCorner();
  config.startAxis = grid->StartAxis();
  config.childAlignment = grid->ChildAlignment();
  config.constraint = grid->GetConstraint();
  config.constraintCount = grid->ConstraintCount();
}

// ---- RectTransformAdapt ----

void RectTransformAdapt::ApplyConfig(const RectTransformAdaptConfig& config) {
  auto rect = Required();
  if (config.useIsActive) Object()->SetActive(config.isActive);
  rect->SetAnchorMin(config.anchorMin);
  rect->SetAnchorMax(config.anchorMax);
  rect->SetSizeDelta(config.sizeDelta);
  // XY drops the third value: {5, 6, 99} sets {5, 6}.
  rect->SetAnchoredPosition(config.anchoredPosition.XY());
  rect->SetLocalEulerAngles(config.localEulerAngles);
  rect->SetLocalScale(config.localScale);
  rect->SetPivot(config.pivot);
}

void RectTransformAdapt::CopyProperty(RectTransformAdaptConfig& config) {
  auto rect = Required();
  // useIsActive is left alone, so a capture into a new record keeps it false and applying that
  // record does not touch the active state.
  config.isActive = Object()->ActiveSelf();
  config.anchorMin = rect->AnchorMin();
  config.anchorMax = rect->AnchorMax();
  config.sizeDelta = rect->SizeDelta();
  config.localPosition = rect->LocalPosition();
  config.anchoredPosition = Platform::UI::Vector3(rect->AnchoredPosition());
  config.localEulerAngles = rect->LocalEulerAngles();
  config.localScale = rect->LocalScale();
  config.pivot = rect->Pivot();
}

// ---- ScrollRectAdapt ----

void ScrollRectAdapt::ApplyConfig(const ScrollRectConfig& config) {
  auto scroll = Required();
  scroll->SetVertical(config.vertical);
  scroll->SetHorizontal(config.horizontal);
}

void ScrollRectAdapt::CopyProperty(ScrollRectConfig& config) {
  auto scroll = Required();
  config.vertical = scroll->Vertical();
  config.horizontal = scroll->Horizontal();
}

// ---- TransformAdapt ----

void TransformAdapt::ApplyConfig(const TransformAdaptConfig& config) {
  auto transform = Required();
  // Switching the object off here does not end the method; position, angles and scale are still
  // set.
  Object()->SetActive(config.isActive);
  transform->SetLocalPosition(config.localPosition);
  transform->SetLocalEulerAngles(config.localEulerAngles);
  transform->SetLocalScale(config.localScale);
}

void TransformAdapt::CopyProperty(TransformAdaptConfig& config) {
  auto transform = Required();
  // updateApply is not captured, as the component has no such state; an existing record keeps its
  // choice.
  config.isActive = Object()->ActiveSelf();
  config.localPosition = transform->LocalPosition();
  config.localEulerAngles = transform->LocalEulerAngles();
  config.localScale = transform->LocalScale();
}

void TransformAdapt::OnLateUpdate() {
  // The configuration is chosen anew each frame, so the hold can be on in one orientation and off
  // in the other. It covers the active state too, since ApplyConfig sets that.
  if (auto& config = CurrentConfig(); config && config->updateApply) ApplyConfig(*config);
}

}  // namespace Korvane::ScreenAdapt
