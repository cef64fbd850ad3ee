// Render features that let the game's shaders sample what the camera has drawn so far: each
// copies the camera colour into a named global texture at a point of the frame, and two then
// draw a set of transparent objects on top, so those can read the copy. The render pipeline
// creates them from its renderer asset and asks them for their passes every frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_pipeline.h"

namespace Korvane::Launcher {

namespace R = Platform::Render;

// Copies a source target into a temporary global texture, downsampled when asked.
class GrabPass : public R::ScriptableRenderPass {
 public:
  static constexpr const char* PASS_NAME = "CustomGrabPass";

  GrabPass(R::RenderPassEvent passEvent, std::string globalProperty, R::Downsampling downsampling);
  void Setup(R::RenderTargetIdentifier source);

  void FrameCleanup(R::CommandBuffer& cmd) override;
  void Configure(R::CommandBuffer& cmd, R::RenderTextureDescriptor cameraTextureDescriptor) override;
  void Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) override;

 private:
  R::RenderTargetIdentifier _source;
  R::RenderTargetHandle _destination;
  R::Downsampling _downsamplingMethod;
  std::string _globalProperty;
};

// Draws the culled renderers of given pass tags and layers, back to front.
class FilteredRenderPass : public R::ScriptableRenderPass {
 public:
  FilteredRenderPass(R::RenderPassEvent passEvent, std::vector<R::ShaderTagId> shaderTagIds, uint32_t layerMask);
  void Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) override;

 private:
  std::vector<R::ShaderTagId> _shaderTagIdList;
  R::FilteringSettings _filteringSettings;
  R::RenderStateBlock _renderStateBlock;
};

// The configurable form: a copy, then the objects of a layer mask drawn one step later.
class CustomGrabPassFeature : public R::ScriptableRendererFeature {
 public:
  struct Settings {
    // Pass Settings
    std::string Texture2DPropertyName = "_CustomCameraTexture";
    R::RenderPassEvent passEvent = R::RenderPassEvents::AfterRenderingTransparents;
    R::Downsampling downsamplingMethod = R::Downsampling::None;
    // Target Object Settings
    uint32_t layerMask = 0;
    std::vector<std::string> shaderTagStrings{std::string(R::PassTags::kForwardOnly),
                                              std::string(R::PassTags::kDefaultUnlit),
                                              std::string(R::PassTags::kLegacyForward),
                                              std::string(R::PassTags::kForward)};
  };

  Settings _settings;

  void Create() override;
  void AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData& renderingData) override;

 private:
  std::shared_ptr<GrabPass> _grabPass;
  std::shared_ptr<FilteredRenderPass> _renderPass;
};

// One copy of the camera colour into "_GrabPassTexture" after the transparent objects, for game
// cameras with post-processing only.
class GrabPassFeature : public R::ScriptableRendererFeature {
 public:
  struct GrabPassSetting {
    R::RenderPassEvent Event = R::RenderPassEvents::AfterRenderingTransparents;
  };

  class GrabPass : public R::ScriptableRenderPass {
   public:
    static constexpr const char* k_RenderTag = "grab pass";
    explicit GrabPass(const GrabPassSetting& setting);
    void SetUp(R::RenderTargetIdentifier target) { currentTarget = std::move(target); }
    void OnCameraSetup(R::CommandBuffer&, R::RenderingData&) override {}
    void OnCameraCleanup(R::CommandBuffer&) override {}
    void Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) override;

    R::RenderTargetIdentifier currentTarget;
    R::RenderTargetHandle tempColorTarget;
    std::string m_GrabPassName = "_GrabPassTexture";
  };

  GrabPassSetting m_Setting;

  void Create() override;
  void AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData& renderingData) override;

 private:
  std::shared_ptr<GrabPass> m_ScriptablePass;
};

// A copy into a named texture after the transparent objects, then the transparent objects of a
// layer mask drawn on top.
class GrabScreenFeature : public R::ScriptableRendererFeature {
 public:
  struct Settings {
    std::string TextureName = "_GrabPassTransparent";
    uint32_t LayerMask = 0;
  };

  class GrabPass : public R::ScriptableRenderPass {
   public:
    explicit GrabPass(const Settings& settings);
    void Setup(R::RenderTargetIdentifier target) { cameraTarget = std::move(target); }
    void FrameCleanup(R::CommandBuffer& cmd) override;
    void OnCameraSetup(R::CommandBuffer& cmd, R::RenderingData& renderingData) override;
    void Configure(R::CommandBuffer& cmd, R::RenderTextureDescriptor cameraTextureDescriptor) override;
    void Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) override;

    R::RenderTargetHandle tempColorTarget;
    Settings settings;
    R::RenderTargetIdentifier cameraTarget;
  };

  class RenderPass : public R::ScriptableRenderPass {
   public:
    explicit RenderPass(const Settings& settings);
    void Execute(R::ScriptableRenderContext& context, R::RenderingData& renderingData) override;

    Settings settings;
    std::vector<R::ShaderTagId> m_ShaderTagIdList;
    R::FilteringSettings m_FilteringSettings;
    R::RenderStateBlock m_RenderStateBlock;
  };

  Settings settings;

  void Create() override;
  void AddRenderPasses(R::ScriptableRenderer& renderer, R::RenderingData& renderingData) override;

 private:
  std::shared_ptr<GrabPass> grabPass;
  std::shared_ptr<RenderPass> renderPass;
};

}  // namespace Korvane::Launcher
