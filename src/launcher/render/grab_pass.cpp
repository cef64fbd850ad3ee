/*
 * Copies the camera colour into a named global texture through a temporary render target, and in
 * two of the three features then draws filtered objects that can sample it. A feature builds its
 * passes in Create and enqueues them in AddRenderPasses, so Create has to run first. Each pass
 * records into a pooled buffer and submits it before the buffer goes back. The event numbers set
 * the order: the draw pass sits one step after its copy.
 */
#include "launcher/render/grab_pass.h"

namespace Korvane::Launcher {

namespace {

// A pooled buffer, returned to the pool however the pass ends.
class PooledBuffer {
 public:
  explicit PooledBuffer(std::string name) : buffer_(R::CommandBufferPool::Get(std::move(name))) {}
  ~PooledBuffer() { R::CommandBufferPool::Release(buffer_); }
  // A copy would release the same buffer to the pool a second time.
  PooledBuffer(const PooledBuffer&) = delete;
  PooledBuffer& operator=(const PooledBuffer&) = delete;
  R::CommandBuffer& operator*() const { return *buffer_; }
  R::CommandBuffer* operator->() const { return buffer_.get(); }

 private:
  std::shared_ptr<R::CommandBuffer> buffer_;
};

std::vector<R::ShaderTagId> Tags(std::initializer_list<std::string_view> names) {
  std::vector<R::ShaderTagId> tags;
  for (auto name : names) tags.push_back({std::string(name)});
  return tags;
}

// Queue and rendering layer exclude nothing here, which leaves the layer mask and the shader tags
// of the pass to choose what is drawn.
R::FilteringSettings AllQueues(uint32_t layerMask) {
  return {.renderQueueRange = R::RenderQueueRange::all(), .layerMask = layerMask, .renderingLayerMask = 0xffffffffu};
}

}  // namespace

GrabPass::GrabPass(R::RenderPassEvent passEvent, std::string globalProperty, R::Downsampling downsampling)
    : _downsamplingMethod(downsampling), _globalProperty(std::move(globalProperty)) {
  renderPassEvent = passEvent;
  // Reads the member, because the parameter has been moved from by now. The one name serves as
  // both the temporary target and the global texture property.
  _destination.Init(_globalProperty);
}

// Called before each enqueue, so the pass copies from the colour target of the camera being
// rendered.
void GrabPass::Setup(R::RenderTargetIdentifier source) {
  ConfigureInput(R::ScriptableRenderPassInput::Color);
  _source = std::move(source);
}

// The descriptor is a by-value copy, so these changes do not reach the caller. One sample and no
// depth bits leave a plain colour texture for the copy.
void GrabPass::Configure(R::CommandBuffer& cmd, R::RenderTextureDescriptor descriptor) {
  descriptor.msaaSamples = 1;
  descriptor.depthBufferBits = 0;
  // Integer division: a 1080 x 1920 camera gives 540 x 960 here and 270 x 480 in the 4x modes.
  // With None the size is unchanged.
  if (_downsamplingMethod == R::Downsampling::_2xBilinear) {
    descriptor.width /= 2;
    descriptor.height /= 2;
  } else if (_downsamplingMethod == R::Downsampling::_4xBox || _downsamplingMethod == R::Downsampling::_4xBilinear) {
    descriptor.width /= 4;
    descriptor.height /= 4;
  }
  // At full size texels match one to one, so point filtering is enough; a reduced copy is sampled
  // bilinearly to smooth the enlargement.
  cmd.GetTemporaryRT(_destination.name, descriptor,
                     _downsamplingMethod == R::Downsampling::None ? R::FilterMode::Point : R::FilterMode::Bilinear);
  cmd.SetGlobalTexture(_globalProperty, _destination.Identifier());
}

void GrabPass::Execute(R::ScriptableRenderContext& context, R::RenderingData&) {
  PooledBuffer cmd(PASS_NAME);
  cmd->Clear();
  Blit(*cmd, _source, _destination.Identifier());
  context.ExecuteCommandBuffer(*cmd);
}

// Pairs with the GetTemporaryRT in Configure and has to use the same name.
void GrabPass::FrameCleanup(R::CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(_destination.name); }

FilteredRenderPass::FilteredRenderPass(R::RenderPassEvent passEvent, std::vector<R::ShaderTagId> shaderTagIds,
                                       uint32_t layerMask)
    : _shaderTagIdList(std::move(shaderTagIds)), _filteringSettings(AllQueues(layerMask)) {
  renderPassEvent = passEvent;
}

void FilteredRenderPass::Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) {
  ConfigureInput(R::ScriptableRenderPassInput::Color);
  PooledBuffer cmd("");
  cmd->Clear();
  // A renderer is drawn when it carries one of these tags and its layer is in the mask.
  R::DrawingSettings drawing{.shaderTags = _shaderTagIdList, .sorting = R::SortingCriteria::CommonTransparent};
  context.DrawRenderers(renderingData.cullResults, drawing, _filteringSettings, _renderStateBlock);
  context.ExecuteCommandBuffer(*cmd);
}

void CustomGrabPassFeature::Create() {
  // The settings are copied into the passes, so a later change to them has no effect until Create
  // runs again.
  _grabPass = std::make_shared<GrabPass>(_settings.passEvent, _settings.Texture2DPropertyName, _settings.downsamplingMethod);
  std::vector<R::ShaderTagId> tags;
  for (const auto& name : _settings.shaderTagStrings) tags.push_back({name});
  // With the default event, the copy runs at 500 and this draw at 501, so the texture is filled
  // before the objects sample it.
  _renderPass = std::make_shared<FilteredRenderPass>(_settings.passEvent + 1, std::move(tags), _settings.layerMask);
}

void CustomGrabPassFeature::AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData&) {
  _grabPass->Setup(renderer.cameraColorTarget());
  renderer.EnqueuePass(_grabPass);
  renderer.EnqueuePass(_renderPass);
}

GrabPassFeature::GrabPass::GrabPass(const GrabPassSetting& setting) {
  renderPassEvent = setting.Event;
  tempColorTarget.Init(m_GrabPassName);
}

void GrabPassFeature::GrabPass::Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) {
  // Allocation, binding and copy share one buffer, in that order: the target has to exist before
  // the blit writes to it.
  PooledBuffer cmd(k_RenderTag);
  // Lives until the camera has finished rendering: the pass does not release it.
  cmd->GetTemporaryRT(tempColorTarget.name, renderingData.cameraData.pixelWidth, renderingData.cameraData.pixelHeight);
  cmd->SetGlobalTexture(m_GrabPassName, tempColorTarget.Identifier());
  Blit(*cmd, currentTarget, tempColorTarget.Identifier());
  context.ExecuteCommandBuffer(*cmd);
}

void GrabPassFeature::Create() { m_ScriptablePass = std::make_shared<GrabPass>(m_Setting); }

void GrabPassFeature::AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData& renderingData) {
  const auto& camera = renderingData.cameraData;
  // SceneView is the only type turned away; other camera types get the copy as long as
  // post-processing is on.
  if (camera.cameraType == R::CameraType::SceneView || !camera.postProcessEnabled) return;
  m_ScriptablePass->SetUp(renderer.cameraColorTarget());
  renderer.EnqueuePass(m_ScriptablePass);
}

GrabScreenFeature::GrabPass::GrabPass(const Settings& s) : settings(s) {
  renderPassEvent = R::RenderPassEvents::AfterRenderingTransparents;
  tempColorTarget.Init(settings.TextureName);
}

void GrabScreenFeature::GrabPass::OnCameraSetup(R::CommandBuffer&, R::RenderingData& renderingData) {
  // The source is fetched here and not in AddRenderPasses. Without a renderer the previous target
  // is kept.
  if (auto* renderer = renderingData.cameraData.renderer) cameraTarget = renderer->cameraColorTarget();
}

void GrabScreenFeature::GrabPass::Configure(R::CommandBuffer& cmd, R::RenderTextureDescriptor descriptor) {
  // The descriptor is passed on unchanged, so this copy keeps the camera's size, sample count and
  // depth bits.
  cmd.GetTemporaryRT(tempColorTarget.name, descriptor, R::FilterMode::Point);
  cmd.SetGlobalTexture(settings.TextureName, tempColorTarget.Identifier());
}

void GrabScreenFeature::GrabPass::Execute(R::ScriptableRenderContext& context, R::RenderingData&) {
  PooledBuffer cmd("");
  context.ExecuteCommandBuffer(*cmd);
  // Clearing between the two submissions leaves only the blit in the second.
  cmd->Clear();
  Blit(*cmd, cameraTarget, tempColorTarget.Identifier());
  context.ExecuteCommandBuffer(*cmd);
}

void GrabScreenFeature::GrabPass::FrameCleanup(R::CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(tempColorTarget.name); }

GrabScreenFeature::RenderPass::RenderPass(const Settings& s)
    : settings(s),
      m_ShaderTagIdList(Tags({R::PassTags::kDefaultUnlit, R::PassTags::kForward, R::PassTags::kLegacyForward})),
      m_FilteringSettings(AllQueues(s.LayerMask)) {
  // One step after the copy, which uses the same base event.
  renderPassEvent = R::RenderPassEvents::AfterRenderingTransparents + 1;
}

void GrabScreenFeature::RenderPass::Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) {
  PooledBuffer cmd("");
  context.ExecuteCommandBuffer(*cmd);
  cmd->Clear();
  R::DrawingSettings drawing{.shaderTags = m_ShaderTagIdList, .sorting = R::SortingCriteria::CommonTransparent};
  context.DrawRenderers(renderingData.cullResults, drawing, m_FilteringSettings, m_RenderStateBlock);
  context.ExecuteCommandBuffer(*cmd);
}

void GrabScreenFeature::Create() {
  grabPass = std::make_shared<GrabPass>(settings);
  renderPass = std::make_shared<RenderPass>(settings);
}

void GrabScreenFeature::AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData&) {
  renderer.EnqueuePass(grabPass);
  renderer.EnqueuePass(renderPass);
}

}  // namespace Korvane::Launcher
