// The headless UI layer: the widget model every window of the system is built on (pop-ups,
// the account window, consent and real-name views, pay panels, the start scene).
//
// What there is
//   Scene objects of the engine carry the UI as components (platform/engine/scene_object.h):
//   placement       Transform, RectTransform (transform.h)
//   layers          Canvas, CanvasScaler, CanvasGroup (canvas.h)
//   drawing         Graphic, Image, RawImage, Mask (graphic.h), Text (text.h)
//   controls        Button, Toggle, ToggleGroup (selectable.h), InputField (input_field.h),
//                   Dropdown (dropdown.h), ScrollRect (scroll_rect.h)
//                   RecyclingListView (recycling_list.h: many rows over a pool of row objects)
//   layout          VerticalLayoutGroup, HorizontalLayoutGroup, GridLayoutGroup, ContentSizeFitter
//                   (layout.h)
//   localization    Localize (localize.h: a text that follows a term and the language)
//   events          UIEvent (ui_event.h: listeners code adds, calls a template declares)
//   animation       Animator (animator.h: parameters and states, recorded), tweens (tween.h)
//                   with the standard easing curves (easing.h), keyframe curves
//                   (animation_curve.h), rotations (Quaternion in geometry.h)
//   graphics        Camera (camera.h), RenderTexture and Texture2D with PNG (texture.h)
//   input           pointer and selection events, hit tests on screen points (event_system.h)
//   templates       node trees by resource path, Instantiate (templates.h), copies of live
//                   objects (object_copy.h), pictures by path
//   sprite atlases  named sprites loaded together by resource path (sprite_atlas.h)
//   overlays        dialogs, toasts and loading windows say what they are (overlay.h)
//   for people      a text outline of what is on screen (outline.h)
//
// Building a view
//   A view is a component added to an instance of its template. Its wake step (OnCreate)
//   finds its parts by path and wires its controls; a missing part is an error for whoever
//   made the view:
//
//     auto window = Instantiate(Resources::Load("Prefabs/MyWindow"), canvas_object);
//     auto view = window->AddComponent<MyWindowView>();
//
//     void MyWindowView::OnCreate() {
//       title_ = RequireComponent<Text>(*Object(), "title");
//       ok_ = RequireComponent<Button>(*Object(), "buttons/ok");
//       ok_->OnClick().Add([weak = weak_from_this()] { ... });   // never capture a shared self
//     }
//
//   Lifecycle (the engine's): OnCreate once when the object is first active, OnEnable and
//   OnDisable as it shows and hides, OnStart before its first frame, OnUpdate and
//   OnLateUpdate every frame, OnDestroy once. Destroy is deferred to the end of the frame;
//   a destroyed object or component reads as gone at once (IsAlive), so hold other objects
//   by weak_ptr or check IsAlive. Routines and delayed calls of a component stop with it.
//   Templates build the whole tree before anything in it wakes.
//
// Driving it in tests
//   Tests own the frame loop (testing/test_engine.h) and drive controls as a player would:
//   Button::Click, Toggle::Tap, InputField::Type, Dropdown::Choose, EventSystem::Tap at a
//   screen point. Each refuses, with an InvalidOperationException, what a player could not
//   do at that moment (inactive, not interactable, under a canvas group that blocks it).
//   platform/ui/testing/ui_driver.h wraps this by path and prints the outline on failure.
//
// Threads: main thread only, like every engine object.
#pragma once

#include "platform/ui/animation_curve.h"
#include "platform/ui/animator.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/easing.h"
#include "platform/ui/event_system.h"
#include "platform/ui/geometry.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/localize.h"
#include "platform/ui/object_copy.h"
#include "platform/ui/outline.h"
#include "platform/ui/overlay.h"
#include "platform/ui/recycling_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite_atlas.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/transform.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_event.h"
