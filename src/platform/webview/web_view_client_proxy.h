// The proxy scene object's own component: the fixed-step ticks of the orientation poll, and the
// browser's end when the app quits.
#pragma once

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/webview/devtools_browser.h"
#include "platform/webview/web_view_client.h"

namespace Platform::WebView {

class WebViewClient::Proxy : public Component {
 public:
  Event<> FixedTick;

 protected:
  void OnFixedUpdate() override { FixedTick.Raise(); }
  void OnQuit() override { DevTools::Browser::Shutdown(); }
};

}  // namespace Platform::WebView
