/*
 * Checks the orientation adapters on a test engine: a test sets the screen's size or orientation,
 * runs frames, then reads the component or a journal of what the adapters heard. The
 * ScreenAdaptTest fixture starts on a 1080 by 1920 screen, so portrait comes first and 1920 by
 * 1080 is a flip. Configurations are usually filled in while the object is inactive, because
 * waking registers the adapter and applies the current one at once. All recorders share the
 * journal, which makes the order between adapters visible.
 */
#include <gtest/gtest.h>

#include "agent_hub/screen_adapt/adapters.h"
#include "agent_hub/screen_adapt/screen_adapt_component.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::ScreenAdapt {
namespace {

using Platform::Testing::LogCapture;
using Platform::Testing::TestEngine;
using Platform::UI::Vector2;
using Platform::UI::Vector3;

// Static, so it outlives a single test; the fixture's constructor clears it to keep tests apart.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct NoteConfig {
  std::string note;
};

// Writes what it hears into the journal.
class RecordingAdapt : public AdaptBase<NoteConfig, Platform::Component> {
 public:
  void ApplyConfig(const NoteConfig& config) override { Journal().push_back(Name() + " applies " + config.note); }
  void CopyProperty(NoteConfig& config) override { config.note = "copied"; }
  void OnLandscape() override { Journal().push_back(Name() + " hears landscape"); }
  void OnPortrait() override { Journal().push_back(Name() + " hears portrait"); }
};

class ScreenAdaptTest : public ::testing::Test {
 protected:
  ScreenAdaptTest() {
    Journal().clear();
    Platform::Screen::SetSize(1080, 1920);
  }
  // Builds an adapter on an object of its own and runs before_wake while that object is inactive.
  // On an active object the adapter would wake inside AddComponent, and registration would find no
  // configuration to apply.
  template <typename A>
  std::shared_ptr<A> Adapter(const std::string& name, std::function<void(A&)> before_wake = nullptr) {
    auto object = Platform::SceneObject::Create(name);
    object->SetActive(false);
    auto adapter = object->AddComponent<A>();
    if (before_wake) before_wake(*adapter);
    object->SetActive(true);
    return adapter;
  }
  std::shared_ptr<RecordingAdapt> Recorder(const std::string& name) {
    return Adapter<RecordingAdapt>(name, [](RecordingAdapt& a) {
      a.LandscapeConfig = NoteConfig{"landscape"};
      a.PortraitConfig = NoteConfig{"portrait"};
    });
  }

  // Members are built before the constructor's body, so the engine exists by the time SetSize is
  // called there.
  TestEngine engine_;
};

TEST_F(ScreenAdaptTest, AFlipAppliesEveryAdapterInOrderBeforeTheOrientationHooks) {
  auto a = Recorder("A");
  auto b = Recorder("B");
  // Registration tells one adapter at a time, so A gets both of its steps before B appears. On the
  // flips below, the two steps are separate passes over both.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A applies portrait", "A hears portrait", "B applies portrait",
                                                 "B hears portrait"}));
  Journal().clear();
  Platform::Screen::SetSize(1920, 1080);
  // The second frame must add nothing, as the orientation is by then the stored one.
  engine_.RunFrames(2);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A applies landscape", "B applies landscape", "A hears landscape",
                                                 "B hears landscape"}));
  // A square screen is portrait.
  Journal().clear();
  // 1000 < 1000 is false, so this is portrait and, coming from landscape, counts as a flip.
  Platform::Screen::SetSize(1000, 1000);
  engine_.RunFrames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A applies portrait", "B applies portrait", "A hears portrait",
                                                 "B hears portrait"}));
}

TEST_F(ScreenAdaptTest, RegisteringTwiceKeepsOneEntryAndRemovalOnDestroy) {
  auto a = Recorder("A");
  auto manager = AdaptManager::Instance();
  // A registered itself on waking, so this is the second call; it must neither add an entry nor
  // apply the configuration again.
  manager->Register(a);
  EXPECT_EQ(manager->adaptBases().size(), 1u);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A applies portrait"), 1);
  Platform::Engine::Destroy(a->Object());
  engine_.RunFrames(1);
  // The local pointer still keeps A in memory, so the list is empty because OnDestroy called
  // Remove, not because a weak pointer expired.
  EXPECT_TRUE(manager->adaptBases().empty());
}

TEST_F(ScreenAdaptTest, TheWatcherIsMadeOnFirstNeedOnceAndOutlivesSceneLoads) {
  Platform::Engine::RegisterScene("Second", [] {});
  AdaptManager::SetUp();
  AdaptManager::SetUp();
  auto a = Recorder("A");
  EXPECT_EQ(AdaptManager::Instance()->Object()->Name(), "ScreenAdaptManager");
  size_t watchers = 0;
  // Each match adds 1, so two SetUp calls and A's waking must leave one such root object.
  for (const auto& root : Platform::Engine::RootObjects()) watchers += root->Name() == "ScreenAdaptManager";
  EXPECT_EQ(watchers, 1u);

  ASSERT_TRUE(Platform::Engine::LoadScene("Second"));
  auto b = Recorder("B");  // wakes after the first scene is gone
  Journal().clear();
  Platform::Screen::SetSize(1920, 1080);
  engine_.RunFrames(1);
  // A is absent although its pointer is still held here: its object went with the first scene,
  // which took it off the list.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B applies landscape", "B hears landscape"}));
}

TEST_F(ScreenAdaptTest, AFailingAdapterIsLoggedAndTheOthersStillHearTheFlip) {
  LogCapture log;
  // Only the landscape configuration is set, so waking in portrait applies nothing and does not
  // throw; the missing camera shows at the flip. This adapter registers before "After", so its
  // failure comes first in the pass.
  auto broken = Adapter<CameraAdapt>("NoCamera", [](CameraAdapt& a) { a.LandscapeConfig = CameraAdaptConfig{3}; });
  auto after = Recorder("After");
  Journal().clear();
  Platform::Screen::SetSize(1920, 1080);
  engine_.RunFrames(1);
  // Logged once, because only OnChange needs the camera; the orientation hook of this adapter is
  // empty.
  EXPECT_EQ(log.Count(Platform::LogType::Exception, "'NoCamera' has no Camera to adapt."), 1u);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"After applies landscape", "After hears landscape"}));
}

TEST_F(ScreenAdaptTest, AnimatorEntriesApplyInOrderAndBadOnesAreLoggedAndSkipped) {
  LogCapture log;
  auto animator_object = Platform::SceneObject::Create("Hero");
  animator_object->SetActive(false);
  auto animator = animator_object->AddComponent<Platform::UI::Animator>();
  auto adapt = animator_object->AddComponent<AnimatorAdapt>();
  // Five of the ten entries are good. They include kinds in mixed case, a value with a leading
  // space and an upper-case TRUE. "Last" follows all the bad entries, which shows that a bad one
  // does not end the loop.
  adapt->PortraitConfig = AnimatorAdaptConfig{
      {"int|Blend|3", "FLOAT|Mix| 0.5", "bool|Open|TRUE", "Trigger|Go", "vector|Dir|1,0", "int|Bad|abc", "int|Short",
       "bool|Maybe|yes", "", "int|Last|-7"},
      "Idle"};
  animator_object->SetActive(true);
  EXPECT_EQ(animator->Calls(), (std::vector<std::string>{"SetInteger Blend 3", "SetFloat Mix 0.5", "SetBool Open true",
                                                         "SetTrigger Go", "SetInteger Last -7", "Play Idle"}));
  EXPECT_EQ(log.Count(Platform::LogType::Error, "不支持的类型：vector"), 1u);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "不支持的类型："), 2u);  // and the empty entry
  EXPECT_EQ(log.Count("Malformed animator parameter \"int|Bad|abc\""), 1u);
  EXPECT_EQ(log.Count("Malformed animator parameter \"int|Short\""), 1u);
  EXPECT_EQ(log.Count("Malformed animator parameter \"bool|Maybe|yes\""), 1u);
}

TEST_F(ScreenAdaptTest, RectTransformTouchesTheActiveStateOnlyWhenAskedTransformAlways) {
  auto rect_object = Platform::SceneObject::Create("Rect");
  auto rect = Platform::UI::RectTransformOf(*rect_object);
  rect_object->SetActive(false);
  auto rect_adapt = rect_object->AddComponent<RectTransformAdapt>();
  RectTransformAdaptConfig rect_config;
  rect_config.useIsActive = false;
  rect_config.anchorMin = {0, 0};
  rect_config.anchorMax = {1, 1};
  rect_config.anchoredPosition = {5, 6, 99};
  rect_config.localScale = {2, 2, 2};
  rect_config.pivot = {0, 1};
  rect_adapt->PortraitConfig = rect_config;
  // Called by hand on an object that is still inactive: applying a configuration needs no
  // registration, and the position and anchors are set all the same.
  rect_adapt->ApplyPortraitConfig();
  EXPECT_FALSE(rect_object->ActiveSelf());
  EXPECT_EQ(rect->AnchoredPosition(), (Vector2{5, 6}));
  EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (Vector2{0, 1}));
  rect_config.useIsActive = true;
  rect_config.isActive = true;
  rect_adapt->PortraitConfig = rect_config;
  rect_adapt->ApplyPortraitConfig();
  EXPECT_TRUE(rect_object->ActiveSelf());

  // The two leading flags are updateApply and isActive. Adapter switches the object on, and
  // applying this configuration during the wake switches it off again.
  auto plain = Adapter<TransformAdapt>("Plain", [](TransformAdapt& a) {
    a.PortraitConfig = TransformAdaptConfig{false, false, {1, 2, 3}, {0, 0, 90}, {1, 1, 1}};
  });
  EXPECT_FALSE(plain->Object()->ActiveSelf());  // a transform configuration always sets it
  EXPECT_EQ(plain->mComponent()->LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(ScreenAdaptTest, UpdateApplyHoldsTheTransformEveryFrame) {
  auto held = Adapter<TransformAdapt>("Held", [](TransformAdapt& a) {
    // Portrait holds x at 10 after every frame's updates; landscape sets x to 20 at the flip and
    // then lets go.
    a.PortraitConfig = TransformAdaptConfig{true, true, {10, 0, 0}, {}, {1, 1, 1}};
    a.LandscapeConfig = TransformAdaptConfig{false, true, {20, 0, 0}, {}, {1, 1, 1}};
  });
  auto transform = held->mComponent();
  engine_.RunFrames(1);
  // Moved between frames, so the next frame's late update must bring x back from -5 to 10.
  transform->SetLocalPosition({-5, 0, 0});
  engine_.RunFrames(1);
  EXPECT_EQ(transform->LocalPosition(), (Vector3{10, 0, 0}));
  // Without updateApply in the current configuration, moves stay.
  Platform::Screen::SetSize(1920, 1080);
  // This frame carries the flip and applies x = 20. The move to -5 has to come after it, or the
  // flip itself would overwrite the move.
  engine_.RunFrames(1);
  transform->SetLocalPosition({-5, 0, 0});
  engine_.RunFrames(2);
  EXPECT_EQ(transform->LocalPosition(), (Vector3{-5, 0, 0}));
}

TEST_F(ScreenAdaptTest, EachAdapterSetsAndCapturesItsComponent) {
  auto object = Platform::SceneObject::Create("Many");
  object->SetActive(false);
  auto camera = object->AddComponent<Platform::UI::Camera>();
  auto scaler = object->AddComponent<Platform::UI::CanvasScaler>();
  auto grid = object->AddComponent<Platform::UI::GridLayoutGroup>();
  auto scroll = object->AddComponent<Platform::UI::ScrollRect>();
  // The adapters share one object, and each finds its own component there by type.
  auto camera_adapt = object->AddComponent<CameraAdapt>();
  auto canvas_adapt = object->AddComponent<CanvasAdapt>();
  auto grid_adapt = object->AddComponent<GridLayoutGroupAdapt>();
  auto scroll_adapt = object->AddComponent<ScrollRectAdapt>();
  auto callback_adapt = object->AddComponent<CallbackAdapt>();
  camera_adapt->PortraitConfig = CameraAdaptConfig{7.5f};
  canvas_adapt->PortraitConfig = CanvasAdaptConfig{{1080, 1920}, 1};
  using G = Platform::UI::GridLayoutGroup;
  grid_adapt->PortraitConfig = GridLayoutGroupAdaptConfig{{1, 2, 3, 4}, {50, 60}, {5, 6}, G::Corner::LowerRight,
                                                          G::Axis::Vertical, Platform::UI::TextAnchor::MiddleCenter,
                                                          G::Constraint::FixedRowCount, 3};
  scroll_adapt->PortraitConfig = ScrollRectConfig{false, true};
  std::vector<std::string> raised;
  // Made empty and then filled in place, so the listener is added to the very event the adapter
  // raises.
  callback_adapt->PortraitConfig.emplace();
  callback_adapt->PortraitConfig->param = "portrait";
  callback_adapt->PortraitConfig->changeCallback.Add([&](const std::string& p) { raised.push_back(p); });
  object->SetActive(true);

  EXPECT_EQ(camera->OrthographicSize(), 7.5f);
  EXPECT_EQ(scaler->ReferenceResolution(), (Vector2{1080, 1920}));
  EXPECT_EQ(scaler->MatchWidthOrHeight(), 1);
  EXPECT_EQ(grid->Padding(), (Platform::UI::RectOffset{1, 2, 3, 4}));
  EXPECT_EQ(grid->StartCorner(), G::Corner::LowerRight);
  EXPECT_EQ(grid->ConstraintCount(), 3);
  EXPECT_FALSE(scroll->Vertical());
  EXPECT_TRUE(scroll->Horizontal());
  // One entry: waking in portrait raises the event once, with the param of that configuration.
  EXPECT_EQ(raised, (std::vector<std::string>{"portrait"}));

  // Capture makes the absent landscape configurations from the live components.
  camera->SetOrthographicSize(3);
  // The live size is now 3 while the portrait record still says 7.5, so the check tells a capture
  // of the component from a copy of the other record.
  camera_adapt->Copy2LandscapeConfig();
  EXPECT_EQ(camera_adapt->LandscapeConfig->orthographicSize, 3);
  // Reset overwrites the portrait record as well; it comes out unchanged because the grid still
  // has the values applied from it.
  grid_adapt->Reset();
  EXPECT_EQ(grid_adapt->LandscapeConfig->cellSize, (Vector2{50, 60}));
  EXPECT_EQ(grid_adapt->PortraitConfig->cellSize, (Vector2{50, 60}));
}

TEST_F(ScreenAdaptTest, RectCaptureRecordsThePositionAndZeroesTheThirdAnchoredValue) {
  auto object = Platform::SceneObject::Create("Rect");
  auto rect = Platform::UI::RectTransformOf(*object);
  rect->SetAnchoredPosition({3, 4});
  // The x and y equal those of the anchored position, so the 9 is what tells the two captured
  // fields apart.
  rect->SetLocalPosition({3, 4, 9});
  auto adapt = object->AddComponent<RectTransformAdapt>();
  // The adapter woke without configurations and so changed nothing; the record is made here from
  // the values set above.
  adapt->Copy2PortraitConfig();
  EXPECT_EQ(adapt->PortraitConfig->anchoredPosition, (Vector3{3, 4, 0}));
  EXPECT_EQ(adapt->PortraitConfig->localPosition, (Vector3{3, 4, 9}));
  EXPECT_TRUE(adapt->PortraitConfig->isActive);
  EXPECT_FALSE(adapt->PortraitConfig->useIsActive);
}

TEST(ScreenAdaptComponentTest, LandscapeOrientationsTakeTheLandscapeScaleAtStartAndOnChange) {
  using O = Platform::ScreenOrientation;
  const Vector3 kLand{2, 2, 2}, kPort{0.5f, 0.5f, 0.5f};
  // Four starts with three other orientations each give 12 changes. Some stay on one side, such as
  // LandscapeLeft to LandscapeRight, where the listener is called although the scale remains the
  // same.
  for (auto start : {O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight}) {
    for (auto next : {O::Portrait, O::PortraitUpsideDown, O::LandscapeLeft, O::LandscapeRight}) {
      if (next == start) continue;
      // A new engine for each pair, so no object or orientation carries over from the one before.
      TestEngine engine;
      Platform::Screen::SetOrientation(start);
      auto object = Platform::SceneObject::Create("Panel");
      object->SetActive(false);
      auto component = object->AddComponent<Halvern::ScreenAdaptComponent>();
      component->scaleOfLandScape = kLand;
      component->scaleOfPortrait = kPort;
      std::vector<O> told;
      component->onOrientationChange = [&](O o) { told.push_back(o); };
      object->SetActive(true);
      // The first frame runs OnStart, which applies the starting scale.
      engine.RunFrames(1);
      bool land = start == O::LandscapeLeft || start == O::LandscapeRight;
      EXPECT_EQ(component->currentLocalScale, land ? kLand : kPort) << int(start);
      EXPECT_EQ(Platform::UI::TransformOf(*object)->LocalScale(), land ? kLand : kPort);
      Platform::Screen::SetOrientation(next);
      engine.RunFrames(1);
      land = next == O::LandscapeLeft || next == O::LandscapeRight;
      EXPECT_EQ(component->currentLocalScale, land ? kLand : kPort) << int(start) << "->" << int(next);
      EXPECT_EQ(component->ScreenOrientation(), next);
      // Holds just the change: the starting orientation is recorded on waking without a call to
      // the listener.
      EXPECT_EQ(told, (std::vector<O>{next}));
    }
  }
}

}  // namespace
}  // namespace Korvane::ScreenAdapt
