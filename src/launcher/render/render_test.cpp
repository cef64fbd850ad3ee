/*
 * Renders one frame per case with a fake camera and three fake renderers, then checks the commands
 * the context recorded. Camera builds the input, Frame runs a feature through the renderer, and Of
 * picks out the commands of one kind. The cases cover the size and filter of the copy, the order
 * of the passes, which objects are drawn, and whether the temporary target is released.
 */
#include <gtest/gtest.h>

#include "launcher/render/grab_pass.h"
#include "testing/test_engine.h"

namespace Korvane::Launcher {
namespace {

using Kind = R::RenderCommand::Kind;

// The renderers are chosen to separate the filters: glass and water differ in layer, while opaque
// shares layer 3 with glass and is told apart by its tag. The 4 samples and 24 depth bits make it
// visible whether a pass changes the descriptor.
R::RenderingData Camera(bool postProcess = true, R::CameraType type = R::CameraType::Game) {
  return {.cameraData = {.cameraType = type,
                         .postProcessEnabled = postProcess,
                         .pixelWidth = 1080,
                         .pixelHeight = 1920,
                         .cameraTargetDescriptor = {.width = 1080, .height = 1920, .msaaSamples = 4, .depthBufferBits = 24}},
          .cullResults = {{.name = "glass", .layer = 3, .passTag = std::string(R::PassTags::kForward)},
                          {.name = "water", .layer = 4, .passTag = std::string(R::PassTags::kDefaultUnlit)},
                          {.name = "opaque", .layer = 3, .renderQueue = 2000, .passTag = "Other"}}};
}

// Keeps the order of execution, so index 0 is the first command of that kind in the frame.
std::vector<R::RenderCommand> Of(const R::ScriptableRenderContext& context, Kind kind) {
  std::vector<R::RenderCommand> out;
  for (const auto& c : context.Executed())
    if (c.kind == kind) out.push_back(c);
  return out;
}

struct Frame {
  R::ScriptableRenderer renderer;
  R::ScriptableRenderContext context;
  R::RenderingData data;
  // The whole frame is rendered during construction, so a test sets the feature's settings
  // beforehand and can read the results right after.
  explicit Frame(std::shared_ptr<R::ScriptableRendererFeature> feature, R::RenderingData d = Camera()) : data(std::move(d)) {
    renderer.AddFeature(std::move(feature));
    renderer.RenderCamera(context, data);
  }
};

TEST(GrabPass, DownsamplesByModeAndFiltersBilinearlyWhenItDoes) {
  Platform::Testing::TestEngine engine;
  struct Row {
    R::Downsampling mode;
    int width, height;
    R::FilterMode filter;
  };
  // The sizes are 1080 x 1920 divided by 1, 2 or 4; both 4x modes expect the same target.
  for (const Row& row : {Row{R::Downsampling::None, 1080, 1920, R::FilterMode::Point},
                         Row{R::Downsampling::_2xBilinear, 540, 960, R::FilterMode::Bilinear},
                         Row{R::Downsampling::_4xBox, 270, 480, R::FilterMode::Bilinear},
                         Row{R::Downsampling::_4xBilinear, 270, 480, R::FilterMode::Bilinear}}) {
    SCOPED_TRACE(static_cast<int>(row.mode));
    auto feature = std::make_shared<CustomGrabPassFeature>();
    feature->_settings.downsamplingMethod = row.mode;
    Frame frame(feature);
    auto temps = Of(frame.context, Kind::GetTemporaryRT);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(temps[0].target, "_CustomCameraTexture");
    // The last two values are samples and depth bits: 1 and 0, although the camera asks for 4 and
    // 24.
    EXPECT_EQ(temps[0].descriptor, (R::RenderTextureDescriptor{row.width, row.height, 1, 0}));
    EXPECT_EQ(temps[0].filter, row.filter);
  }
}

TEST(CustomGrabPassFeature, ItsDefaultsCopyButDrawNothingOneStepLater) {
  Platform::Testing::TestEngine engine;
  Frame frame(std::make_shared<CustomGrabPassFeature>());
  ASSERT_EQ(frame.renderer.LastPasses().size(), 2u);
  EXPECT_EQ(frame.renderer.LastPasses()[0]->renderPassEvent, 500);
  // The draw pass takes the event of the copy plus one.
  EXPECT_EQ(frame.renderer.LastPasses()[1]->renderPassEvent, 501);
  auto blits = Of(frame.context, Kind::Blit);
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].buffer, "CustomGrabPass");
  EXPECT_EQ(blits[0].source, "_CameraColorTexture");
  EXPECT_EQ(blits[0].target, "_CustomCameraTexture");
  auto globals = Of(frame.context, Kind::SetGlobalTexture);
  ASSERT_EQ(globals.size(), 1u);
  EXPECT_EQ(globals[0].target, "_CustomCameraTexture");
  auto draws = Of(frame.context, Kind::DrawRenderers);
  ASSERT_EQ(draws.size(), 1u);
  // The default layer mask is 0, so no layer matches; the draw is still issued, with an empty
  // result.
  EXPECT_TRUE(draws[0].drawn.empty());
  EXPECT_EQ(draws[0].drawing.sorting, R::SortingCriteria::CommonTransparent);
  ASSERT_EQ(draws[0].drawing.shaderTags.size(), 4u);
  EXPECT_EQ(draws[0].drawing.shaderTags[0].name, R::PassTags::kForwardOnly);
  EXPECT_EQ(Of(frame.context, Kind::ReleaseTemporaryRT).size(), 1u);
  // Both passes have returned their pooled buffers by the end of the frame.
  EXPECT_EQ(R::CommandBufferPool::Outstanding(), 0);

  auto layered = std::make_shared<CustomGrabPassFeature>();
  // Bit 3 selects layer 3, which holds glass and opaque. Opaque drops out because its tag is not
  // among the four defaults, and water because it is on layer 4.
  layered->_settings.layerMask = 1u << 3;
  Frame second(layered);
  EXPECT_EQ(Of(second.context, Kind::DrawRenderers).at(0).drawn, std::vector<std::string>{"glass"});
}

TEST(GrabPassFeature, OnlyGameCamerasWithPostProcessingAreCopiedAndTheCopyStays) {
  Platform::Testing::TestEngine engine;
  // Each camera fails just one condition: the first is a game camera without post-processing, the
  // second a scene view with it.
  for (auto data : {Camera(false), Camera(true, R::CameraType::SceneView)}) {
    Frame frame(std::make_shared<GrabPassFeature>(), data);
    EXPECT_TRUE(frame.renderer.LastPasses().empty());
  }
  Frame frame(std::make_shared<GrabPassFeature>());
  ASSERT_EQ(frame.renderer.LastPasses().size(), 1u);
  auto temps = Of(frame.context, Kind::GetTemporaryRT);
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(temps[0].buffer, "grab pass");
  EXPECT_EQ(temps[0].target, "_GrabPassTexture");
  // This pass sizes its target from the camera's pixel width and height, not from the descriptor.
  EXPECT_EQ(temps[0].descriptor.width, 1080);
  EXPECT_EQ(temps[0].descriptor.height, 1920);
  EXPECT_EQ(Of(frame.context, Kind::SetGlobalTexture).at(0).target, "_GrabPassTexture");
  EXPECT_EQ(Of(frame.context, Kind::Blit).at(0).target, "_GrabPassTexture");
  // The copy outlives the pass, so no release may be recorded.
  EXPECT_TRUE(Of(frame.context, Kind::ReleaseTemporaryRT).empty());
}

TEST(GrabScreenFeature, CopiesThenDrawsTheLayersTransparentsWithThreeTags) {
  Platform::Testing::TestEngine engine;
  auto feature = std::make_shared<GrabScreenFeature>();
  // Layers 3 and 4 together let all three renderers past the mask, so the missing opaque in the
  // drawn list is due to its tag alone.
  feature->settings.LayerMask = (1u << 3) | (1u << 4);
  Frame frame(feature);
  ASSERT_EQ(frame.renderer.LastPasses().size(), 2u);
  EXPECT_EQ(frame.renderer.LastPasses()[1]->renderPassEvent, 501);
  auto temps = Of(frame.context, Kind::GetTemporaryRT);
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(temps[0].target, "_GrabPassTransparent");
  // Equality with the full camera descriptor shows that samples and depth bits are carried over
  // too.
  EXPECT_EQ(temps[0].descriptor, Camera().cameraData.cameraTargetDescriptor);
  EXPECT_EQ(Of(frame.context, Kind::Blit).at(0).source, "_CameraColorTexture");
  auto draw = Of(frame.context, Kind::DrawRenderers).at(0);
  EXPECT_EQ(draw.drawn, (std::vector<std::string>{"glass", "water"}));
  // The order of the tags is compared as well, so reordering them in the pass fails here.
  EXPECT_EQ(draw.drawing.shaderTags,
            (std::vector<R::ShaderTagId>{{std::string(R::PassTags::kDefaultUnlit)}, {std::string(R::PassTags::kForward)},
                                         {std::string(R::PassTags::kLegacyForward)}}));
  // Each pass runs its buffer once unchanged before filling it.
  size_t empty_runs = 0;
  for (const auto& name : frame.context.Executions()) empty_runs += name.empty();
  // Two passes with two submissions each make four.
  EXPECT_EQ(empty_runs, 4u);
  // Unlike the copy of GrabPassFeature, this one is released in FrameCleanup.
  EXPECT_EQ(Of(frame.context, Kind::ReleaseTemporaryRT).at(0).target, "_GrabPassTransparent");
}

}  // namespace
}  // namespace Korvane::Launcher
