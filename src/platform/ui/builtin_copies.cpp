// How the layer's own components are copied by Instantiate(object): their state as set by
// templates and code, references into the copied tree remapped.
#include "platform/ui/builtin_components.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/localize.h"
#include "platform/ui/object_copy.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/transform.h"

namespace Platform::UI::detail {
namespace {

using C = CopyContext;

// Serves both transform types. Rotation and scale are copied the same way for each, and only the
// position differs.
void CopyPlacement(const Transform& from, Transform& to) {
  to.SetLocalEulerAngles(from.LocalEulerAngles());
  to.SetLocalScale(from.LocalScale());
  // The pointer form of dynamic_cast gives null for a plain Transform, which selects the other
  // branch.
  if (auto* rect_from = dynamic_cast<const RectTransform*>(&from)) {
    // This cast is unchecked, so a RectTransform source must come with a RectTransform
    // destination. The registration below ensures it by typing both parameters alike.
    auto& rect = static_cast<RectTransform&>(to);
    rect.SetAnchorMin(rect_from->AnchorMin());
    rect.SetAnchorMax(rect_from->AnchorMax());
    rect.SetPivot(rect_from->Pivot());
    rect.SetSizeDelta(rect_from->SizeDelta());
    // Set last, when anchors, pivot and size already have their final values. The local position
    // is not copied for a rectangle, as this value takes its place.
    rect.SetAnchoredPosition(rect_from->AnchoredPosition());
  } else {
    to.SetLocalPosition(from.LocalPosition());
  }
}

// Copies the base class state. The copiers of Image, RawImage and Text call it first and then add
// their own fields.
void CopyGraphic(const Graphic& from, Graphic& to) {
  to.SetColor(from.GetColor());
  to.SetRaycastTarget(from.RaycastTarget());
}

void CopySelectable(const Selectable& from, Selectable& to, const C& c) {
  to.SetInteractable(from.Interactable());
  // Only a graphic set apart from the control's own object needs carrying over.
  Graphic* target = from.TargetGraphic();
  // A missing target and one on the control's own object both leave the destination as it is. If a
  // button's target is an Image on a child object, the copy gets what Map returns for that Image,
  // not the source's child.
  if (target && target->Object() != from.Object()) to.SetTargetGraphic(c.Map(target));
}

// Both line layouts derive from this base class, so one ordinary function serves them without a
// template.
void CopyLine(const HorizontalOrVerticalLayoutGroup& from, HorizontalOrVerticalLayoutGroup& to) {
  to.SetPadding(from.Padding());
  to.SetChildAlignment(from.ChildAlignment());
  to.SetSpacing(from.Spacing());
  to.SetChildControlWidth(from.ChildControlWidth());
  to.SetChildControlHeight(from.ChildControlHeight());
  to.SetReverseArrangement(from.ReverseArrangement());
}

}  // namespace

// Registers one copier per component type. In each, f is the source and is const, t is the new
// component and c maps references. Only what a copier sets is carried over, so a field added to a
// component needs a line here as well. The two transforms also pass a function that supplies the
// destination component.
void RegisterBuiltInCopies() {
  ComponentCopies::Register<Transform>([](const Transform& f, Transform& t, const C&) { CopyPlacement(f, t); },
                                       [](SceneObject& o) -> std::shared_ptr<Component> { return o.AddComponent<Transform>(); });
  // Obtains the destination through RectTransformOf, whereas the plain Transform above is added
  // with AddComponent.
  ComponentCopies::Register<RectTransform>([](const RectTransform& f, RectTransform& t, const C&) { CopyPlacement(f, t); },
                                           [](SceneObject& o) -> std::shared_ptr<Component> { return RectTransformOf(o); });

  ComponentCopies::Register<Canvas>([](const Canvas& f, Canvas& t, const C&) {
    t.SetSortingOrder(f.SortingOrder());
    t.SetOverrideSorting(f.OverrideSorting());
    t.SetRenderMode(f.RenderMode());
    t.SetScaleFactor(f.ScaleFactor());
  });
  ComponentCopies::Register<CanvasScaler>([](const CanvasScaler& f, CanvasScaler& t, const C&) {
    t.SetUiScaleMode(f.UiScaleMode());
    t.SetReferenceResolution(f.ReferenceResolution());
    t.SetMatchMode(f.MatchMode());
    t.SetMatchWidthOrHeight(f.MatchWidthOrHeight());
    t.SetScaleFactor(f.ScaleFactor());
  });
  ComponentCopies::Register<CanvasGroup>([](const CanvasGroup& f, CanvasGroup& t, const C&) {
    t.SetAlpha(f.Alpha());
    t.SetInteractable(f.Interactable());
    t.SetBlocksRaycasts(f.BlocksRaycasts());
    t.SetIgnoreParentGroups(f.IgnoreParentGroups());
  });

  ComponentCopies::Register<Image>([](const Image& f, Image& t, const C&) {
    CopyGraphic(f, t);
    t.SetSprite(f.Sprite());
    t.SetImageType(f.ImageType());
    t.SetFillAmount(f.FillAmount());
    t.SetPreserveAspect(f.PreserveAspect());
  });
  ComponentCopies::Register<RawImage>([](const RawImage& f, RawImage& t, const C&) {
    CopyGraphic(f, t);
    // The texture cannot be set from a template, so this line is what brings one assigned in code
    // to the copy.
    t.SetTexture(f.Texture());
  });
  ComponentCopies::Register<Mask>([](const Mask& f, Mask& t, const C&) { t.SetShowMaskGraphic(f.ShowMaskGraphic()); });
  ComponentCopies::Register<Text>([](const Text& f, Text& t, const C&) {
    CopyGraphic(f, t);
    t.SetText(f.GetText());
    t.SetSupportRichText(f.SupportRichText());
    t.SetAlignment(f.Alignment());
    t.SetHorizontalOverflow(f.HorizontalOverflow());
    t.SetVerticalOverflow(f.VerticalOverflow());
    t.SetFontSize(f.FontSize());
    t.SetLineSpacing(f.LineSpacing());
    t.SetStyle(f.Style());
  });
  ComponentCopies::Register<Localize>([](const Localize& f, Localize& t, const C&) {
    // The fallback goes in before the term, so it is already in place when SetTerm runs.
    t.SetFallbackText(f.FallbackText());
    // Without a term SetTerm is not called at all, rather than called with an empty string.
    if (!f.Term().empty()) t.SetTerm(f.Term());
  });

  ComponentCopies::Register<Button>([](const Button& f, Button& t, const C& c) {
    CopySelectable(f, t, c);
    // Only the declared calls are taken over, rebuilt for the copied tree by CopyFor. Other
    // listeners on the source's event are not touched by this line.
    t.OnClick().Declared() = f.OnClick().Declared().CopyFor(c);
  });
  ComponentCopies::Register<Toggle>([](const Toggle& f, Toggle& t, const C& c) {
    CopySelectable(f, t, c);
    // Set without notification, and before the declared calls are assigned, so making a copy does
    // not count as a change.
    t.SetIsOnWithoutNotify(f.IsOn());
    // Optional references are mapped only when they are set, here and in the copiers below.
    if (f.CheckGraphic()) t.SetCheckGraphic(c.Map(f.CheckGraphic()));
    if (f.Group()) t.SetGroup(c.Map(f.Group()));
    t.OnValueChanged().Declared() = f.OnValueChanged().Declared().CopyFor(c);
  });
  ComponentCopies::Register<ToggleGroup>(
      [](const ToggleGroup& f, ToggleGroup& t, const C&) { t.SetAllowSwitchOff(f.AllowSwitchOff()); });
  ComponentCopies::Register<InputField>([](const InputField& f, InputField& t, const C& c) {
    CopySelectable(f, t, c);
    // The content type goes first, so the input and line types written after it have the last
    // word.
    t.SetContentType(f.GetContentType());
    t.SetInputType(f.GetInputType());
    t.SetLineType(f.GetLineType());
    t.SetCharacterLimit(f.CharacterLimit());
    t.SetReadOnly(f.ReadOnly());
    t.SetAsteriskChar(f.AsteriskChar());
    t.SetSensitive(f.IsSensitive());
    if (f.TextComponent()) t.SetTextComponent(c.Map(f.TextComponent()));
    if (f.Placeholder()) t.SetPlaceholder(c.Map(f.Placeholder()));
    // The text follows the limits, the type settings and both display components, so all of these
    // are in place when it arrives.
    t.SetTextWithoutNotify(f.GetText());
    t.OnValueChanged().Declared() = f.OnValueChanged().Declared().CopyFor(c);
    t.OnEndEdit().Declared() = f.OnEndEdit().Declared().CopyFor(c);
  });
  ComponentCopies::Register<Dropdown>([](const Dropdown& f, Dropdown& t, const C& c) {
    CopySelectable(f, t, c);
    if (f.CaptionText()) t.SetCaptionText(c.Map(f.CaptionText()));
    if (f.CaptionImage()) t.SetCaptionImage(c.Map(f.CaptionImage()));
    if (f.ListTemplate()) t.SetListTemplate(c.Map(f.ListTemplate()));
    // The options must precede the value, which selects among them; in the other order the value
    // would be set on a list not yet filled.
    t.SetOptions(f.Options());
    t.SetValueWithoutNotify(f.Value());
  });
  ComponentCopies::Register<ScrollRect>([](const ScrollRect& f, ScrollRect& t, const C& c) {
    t.SetHorizontal(f.Horizontal());
    t.SetVertical(f.Vertical());
    t.SetMovement(f.Movement());
    t.SetInertia(f.Inertia());
    t.SetDecelerationRate(f.DecelerationRate());
    t.SetElasticity(f.Elasticity());
    t.SetScrollSensitivity(f.ScrollSensitivity());
    // Usually both lie below the scroll rect, so they are mapped to keep the copy from moving the
    // source's content.
    if (f.Content()) t.SetContent(c.Map(f.Content()));
    if (f.Viewport()) t.SetViewport(c.Map(f.Viewport()));
  });

  ComponentCopies::Register<VerticalLayoutGroup>(
      [](const VerticalLayoutGroup& f, VerticalLayoutGroup& t, const C&) { CopyLine(f, t); });
  ComponentCopies::Register<HorizontalLayoutGroup>(
      [](const HorizontalLayoutGroup& f, HorizontalLayoutGroup& t, const C&) { CopyLine(f, t); });
  // Does not use CopyLine: the grid is not a line layout, and its spacing is a Vector2.
  ComponentCopies::Register<GridLayoutGroup>([](const GridLayoutGroup& f, GridLayoutGroup& t, const C&) {
    t.SetPadding(f.Padding());
    t.SetChildAlignment(f.ChildAlignment());
    t.SetCellSize(f.CellSize());
    t.SetSpacing(f.Spacing());
    t.SetStartCorner(f.StartCorner());
    t.SetStartAxis(f.StartAxis());
    t.SetConstraint(f.GetConstraint());
    t.SetConstraintCount(f.ConstraintCount());
  });
  ComponentCopies::Register<ContentSizeFitter>([](const ContentSizeFitter& f, ContentSizeFitter& t, const C&) {
    t.SetHorizontalFit(f.HorizontalFit());
    t.SetVerticalFit(f.VerticalFit());
  });
}

}  // namespace Platform::UI::detail
