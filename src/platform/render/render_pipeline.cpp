#include "platform/render/render_pipeline.h"

#include <algorithm>
#include <mutex>

#include "platform/base/process_state.h"

namespace Platform::Render {
namespace {

struct Pool {
  std::mutex mu;
  std::vector<std::shared_ptr<CommandBuffer>> free;
  int outstanding = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

const bool registered = ProcessState::Register(
    "render.command_buffer_pool",
    [] {
      std::lock_guard lock(ThePool().mu);
      ThePool().free.clear();
      ThePool().outstanding = 0;
    },
    ProcessState::kPlatform);

bool Fits(const VisibleRenderer& r, const DrawingSettings& drawing, const FilteringSettings& filtering) {
  if (r.renderQueue < filtering.renderQueueRange.lower || r.renderQueue > filtering.renderQueueRange.upper) return false;
  if (r.layer < 0 || r.layer > 31 || (filtering.layerMask & (1u << r.layer)) == 0) return false;
  if ((filtering.renderingLayerMask & r.renderingLayerMask) == 0) return false;
  return std::any_of(drawing.shaderTags.begin(), drawing.shaderTags.end(),
                     [&](const ShaderTagId& tag) { return tag.name == r.passTag; });
}

}  // namespace

void CommandBuffer::Clear() { commands_.clear(); }

void CommandBuffer::GetTemporaryRT(const std::string& nameId, const RenderTextureDescriptor& descriptor,
                                   FilterMode filter) {
  commands_.push_back({.kind = RenderCommand::Kind::GetTemporaryRT, .buffer = name_, .target = nameId,
                       .descriptor = descriptor, .filter = filter});
}

void CommandBuffer::GetTemporaryRT(const std::string& nameId, int width, int height) {
  GetTemporaryRT(nameId, {.width = width, .height = height, .msaaSamples = 1, .depthBufferBits = 0}, FilterMode::Point);
}

void CommandBuffer::ReleaseTemporaryRT(const std::string& nameId) {
  commands_.push_back({.kind = RenderCommand::Kind::ReleaseTemporaryRT, .buffer = name_, .target = nameId});
}

void CommandBuffer::SetGlobalTexture(const std::string& name, const RenderTargetIdentifier& value) {
  commands_.push_back({.kind = RenderCommand::Kind::SetGlobalTexture, .buffer = name_, .target = name, .source = value.name});
}

void CommandBuffer::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination) {
  commands_.push_back({.kind = RenderCommand::Kind::Blit, .buffer = name_, .target = destination.name, .source = source.name});
}

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(std::string name) {
  (void)registered;
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mu);
  ++pool.outstanding;
  if (pool.free.empty()) return std::make_shared<CommandBuffer>(std::move(name));
  auto buffer = pool.free.back();
  pool.free.pop_back();
  buffer->name_ = std::move(name);
  buffer->commands_.clear();
  return buffer;
}

void CommandBufferPool::Release(const std::shared_ptr<CommandBuffer>& buffer) {
  Pool& pool = ThePool();
  std::lock_guard lock(pool.mu);
  --pool.outstanding;
  pool.free.push_back(buffer);
}

int CommandBufferPool::Outstanding() {
  std::lock_guard lock(ThePool().mu);
  return ThePool().outstanding;
}

void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  executions_.push_back(buffer.name());
  executed_.insert(executed_.end(), buffer.commands_.begin(), buffer.commands_.end());
}

void ScriptableRenderContext::DrawRenderers(const std::vector<VisibleRenderer>& cullResults,
                                            const DrawingSettings& drawing, const FilteringSettings& filtering,
                                            const RenderStateBlock&) {
  RenderCommand draw{.kind = RenderCommand::Kind::DrawRenderers, .drawing = drawing, .filtering = filtering};
  for (const auto& renderer : cullResults)
    if (Fits(renderer, drawing, filtering)) draw.drawn.push_back(renderer.name);
  executed_.push_back(std::move(draw));
}

void ScriptableRenderer::AddFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
  feature->Create();
  features_.push_back(std::move(feature));
}

void ScriptableRenderer::RenderCamera(ScriptableRenderContext& context, RenderingData& renderingData) {
  queue_.clear();
  renderingData.cameraData.renderer = this;
  for (const auto& feature : features_) feature->AddRenderPasses(*this, renderingData);
  std::stable_sort(queue_.begin(), queue_.end(),
                   [](const auto& a, const auto& b) { return a->renderPassEvent < b->renderPassEvent; });
  CommandBuffer cmd("renderer");
  for (const auto& pass : queue_) {
    pass->OnCameraSetup(cmd, renderingData);
    pass->Configure(cmd, renderingData.cameraData.cameraTargetDescriptor);
    context.ExecuteCommandBuffer(cmd);
    cmd.Clear();
    pass->Execute(context, renderingData);
  }
  for (const auto& pass : queue_) {
    pass->OnCameraCleanup(cmd);
    pass->OnFinishCameraStackRendering(cmd);
    pass->FrameCleanup(cmd);
  }
  context.ExecuteCommandBuffer(cmd);
  last_ = std::move(queue_);
  queue_.clear();
}

}  // namespace Platform::Render
