// The scriptable render pipeline as render features see it: passes ordered by pass event within a
// camera's frame, command buffers from a pool, temporary render targets, global textures, blits
// and the drawing of filtered renderers. There is no GPU here: the context records what it is
// asked (executed commands and draws, with the renderers each draw would reach), so the passes'
// logic can be checked.
//
//   ScriptableRenderer renderer;
//   renderer.AddFeature(std::make_shared<MyFeature>());
//   RenderingData data{.cameraData = {.pixelWidth = 1080, .pixelHeight = 1920}};
//   ScriptableRenderContext context;
//   renderer.RenderCamera(context, data);
//   context.Executed();      // every command, in order
//
// Main thread, like the camera it renders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Render {

// Ordering numbers within a camera's frame.
using RenderPassEvent = int32_t;
namespace RenderPassEvents {
inline constexpr RenderPassEvent BeforeRenderingOpaques = 250;
inline constexpr RenderPassEvent AfterRenderingOpaques = 300;
inline constexpr RenderPassEvent BeforeRenderingTransparents = 450;
// Right after the transparent objects are drawn.
inline constexpr RenderPassEvent AfterRenderingTransparents = 500;
inline constexpr RenderPassEvent BeforeRenderingPostProcessing = 550;
inline constexpr RenderPassEvent AfterRendering = 1000;
}  // namespace RenderPassEvents

// The pipeline's pass tags of transparent drawing.
namespace PassTags {
inline constexpr std::string_view kForward = "Forward";
inline constexpr std::string_view kForwardOnly = "ForwardOnly";
inline constexpr std::string_view kLegacyForward = "LegacyForward";
inline constexpr std::string_view kDefaultUnlit = "DefaultUnlit";
}  // namespace PassTags

enum class Downsampling : int32_t { None = 0, _2xBilinear = 1, _4xBox = 2, _4xBilinear = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class CameraType { Game = 1, SceneView = 2, Preview = 4 };
enum class SortingCriteria { None = 0, CommonOpaque = 1, CommonTransparent = 2 };

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  int msaaSamples = 1;
  int depthBufferBits = 24;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

// A render target by name ("_CameraColorTexture", a texture property).
struct RenderTargetIdentifier {
  std::string name{};
  bool operator==(const RenderTargetIdentifier&) const = default;
};

struct RenderTargetHandle {
  std::string name{};
  void Init(std::string propertyName) { name = std::move(propertyName); }
  RenderTargetIdentifier Identifier() const { return {name}; }
};

struct ShaderTagId {
  std::string name{};
  bool operator==(const ShaderTagId&) const = default;
};

struct RenderQueueRange {
  int lower = 0;
  int upper = 5000;
  static RenderQueueRange all() { return {0, 5000}; }
  static RenderQueueRange transparent() { return {2501, 5000}; }
};

struct FilteringSettings {
  RenderQueueRange renderQueueRange = RenderQueueRange::all();
  uint32_t layerMask = 0xffffffffu;
  uint32_t renderingLayerMask = 0xffffffffu;
  bool excludeMotionVectorObjects = false;
};

struct DrawingSettings {
  std::vector<ShaderTagId> shaderTags{};
  SortingCriteria sorting = SortingCriteria::None;
};

// No render-state overrides.
struct RenderStateBlock {
  uint32_t mask = 0;
};

// One renderer the camera's culling found.
class ScriptableRenderer;

struct VisibleRenderer {
  std::string name{};
  int layer = 0;
  int renderQueue = 3000;
  uint32_t renderingLayerMask = 1;
  std::string passTag{};
};

struct CameraData {
  // The renderer of the frame (set by ScriptableRenderer::RenderCamera).
  ScriptableRenderer* renderer = nullptr;
  CameraType cameraType = CameraType::Game;
  bool postProcessEnabled = false;
  int pixelWidth = 0;
  int pixelHeight = 0;
  RenderTextureDescriptor cameraTargetDescriptor{};
};

struct RenderingData {
  CameraData cameraData{};
  std::vector<VisibleRenderer> cullResults{};
};

// One recorded command.
struct RenderCommand {
  enum class Kind { Clear, GetTemporaryRT, ReleaseTemporaryRT, SetGlobalTexture, Blit, DrawRenderers };
  Kind kind = Kind::Clear;
  // The buffer's name, or "" for a draw through the context.
  std::string buffer{};
  std::string target{};  // the texture, the global name or the blit's destination
  std::string source{};  // the blit's source, or the texture a global names
  RenderTextureDescriptor descriptor{};
  FilterMode filter = FilterMode::Point;
  // DrawRenderers: its settings and the renderers it reached.
  DrawingSettings drawing{};
  FilteringSettings filtering{};
  std::vector<std::string> drawn{};
};

class CommandBuffer {
 public:
  explicit CommandBuffer(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void Clear();
  void GetTemporaryRT(const std::string& nameId, const RenderTextureDescriptor& descriptor, FilterMode filter);
  void GetTemporaryRT(const std::string& nameId, int width, int height);
  void ReleaseTemporaryRT(const std::string& nameId);
  void SetGlobalTexture(const std::string& name, const RenderTargetIdentifier& value);
  void Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination);
  // The commands since the last Clear.
  const std::vector<RenderCommand>& Commands() const { return commands_; }

 private:
  friend class ScriptableRenderContext;
  friend class CommandBufferPool;
  std::string name_;
  std::vector<RenderCommand> commands_;
};

class CommandBufferPool {
 public:
  static std::shared_ptr<CommandBuffer> Get(std::string name = {});
  static void Release(const std::shared_ptr<CommandBuffer>& buffer);
  // Buffers handed out and not released.
  static int Outstanding();
};

class ScriptableRenderContext {
 public:
  // Records the buffer's commands as executed; the buffer keeps them.
  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  // Records a draw of the culled renderers that fit the settings.
  void DrawRenderers(const std::vector<VisibleRenderer>& cullResults, const DrawingSettings& drawing,
                     const FilteringSettings& filtering, const RenderStateBlock& state);
  const std::vector<RenderCommand>& Executed() const { return executed_; }
  // Each ExecuteCommandBuffer call's buffer name, in order.
  const std::vector<std::string>& Executions() const { return executions_; }

 private:
  std::vector<RenderCommand> executed_;
  std::vector<std::string> executions_;
};

enum class ScriptableRenderPassInput { None = 0, Depth = 1, Normal = 2, Color = 4, Motion = 8 };

class ScriptableRenderPass {
 public:
  virtual ~ScriptableRenderPass() = default;

  RenderPassEvent renderPassEvent = RenderPassEvents::AfterRendering;
  ScriptableRenderPassInput input() const { return input_; }
  void ConfigureInput(ScriptableRenderPassInput input) { input_ = input; }

  // The hooks, in slot order.
  virtual void FrameCleanup(CommandBuffer& /*cmd*/) {}
  virtual void OnCameraSetup(CommandBuffer& /*cmd*/, RenderingData& /*renderingData*/) {}
  virtual void Configure(CommandBuffer& /*cmd*/, RenderTextureDescriptor /*cameraTextureDescriptor*/) {}
  virtual void OnCameraCleanup(CommandBuffer& /*cmd*/) {}
  virtual void OnFinishCameraStackRendering(CommandBuffer& /*cmd*/) {}
  virtual void Execute(ScriptableRenderContext& context, RenderingData& renderingData) = 0;

 protected:
  void Blit(CommandBuffer& cmd, const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
    cmd.Blit(source, destination);
  }

 private:
  ScriptableRenderPassInput input_ = ScriptableRenderPassInput::None;
};

class ScriptableRendererFeature {
 public:
  virtual ~ScriptableRendererFeature() = default;
  virtual void Create() = 0;
  virtual void AddRenderPasses(ScriptableRenderer& renderer, RenderingData& renderingData) = 0;
};

// Runs a camera's frame: every feature adds its passes, the passes run by pass event (queue
// order among equal events), each through setup, configure and execute, then every pass cleans
// up.
class ScriptableRenderer {
 public:
  // The camera colour target of the frame being rendered.
  RenderTargetIdentifier cameraColorTarget() const { return {"_CameraColorTexture"}; }
  void EnqueuePass(std::shared_ptr<ScriptableRenderPass> pass) { queue_.push_back(std::move(pass)); }
  // Creates the feature (its Create step) and keeps it for every frame.
  void AddFeature(std::shared_ptr<ScriptableRendererFeature> feature);
  void RenderCamera(ScriptableRenderContext& context, RenderingData& renderingData);
  // The passes of the last frame, in the order they ran.
  const std::vector<std::shared_ptr<ScriptableRenderPass>>& LastPasses() const { return last_; }

 private:
  std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
  std::vector<std::shared_ptr<ScriptableRenderPass>> queue_;
  std::vector<std::shared_ptr<ScriptableRenderPass>> last_;
};

}  // namespace Platform::Render
