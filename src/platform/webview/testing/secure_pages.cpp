#include "platform/webview/testing/secure_pages.h"

#include "platform/base/settings.h"
#include "platform/webview/devtools_browser.h"

namespace Platform::WebView::Testing {

SecurePages::SecurePages() : pki_(Platform::Testing::PkiOptions{.ip_addresses = {"127.0.0.1", "127.0.0.2", "::1"}}) {
  server_ = std::make_unique<Platform::Testing::HttpServer>(
      Platform::Testing::HttpServerOptions{.cert_chain_path = pki_.Leaf().chain_path, .key_path = pki_.Leaf().key_path});
  std::string pin = pki_.Leaf().public_key_pin;
  if (pin.starts_with("sha256//")) pin.erase(0, 8);
  // The browser starts with the first page; a browser already running keeps its trust.
  Settings::Override(DevTools::kTrustedKeysSetting, pin);
}

SecurePages::~SecurePages() {
  server_->Stop();
  if (other_) other_->Stop();
}

std::string SecurePages::Url(std::string_view path) const { return server_->BaseUrl() + std::string(path); }

void SecurePages::Page(const std::string& path, std::string html, Platform::Testing::HeaderList headers) {
  server_->Reply("GET", path,
                 {.status = 200, .body = std::move(html), .content_type = "text/html; charset=utf-8",
                  .headers = std::move(headers)});
}

Platform::Testing::HttpServer& SecurePages::OtherHost() {
  if (!other_)
    other_ = std::make_unique<Platform::Testing::HttpServer>(Platform::Testing::HttpServerOptions{
        .host = "127.0.0.2", .cert_chain_path = pki_.Leaf().chain_path, .key_path = pki_.Leaf().key_path});
  return *other_;
}

std::string SecurePages::OtherUrl(std::string_view path) { return OtherHost().BaseUrl() + std::string(path); }

void SecurePages::OtherPage(const std::string& path, std::string html) {
  OtherHost().Reply("GET", path, {.status = 200, .body = std::move(html), .content_type = "text/html; charset=utf-8"});
}

}  // namespace Platform::WebView::Testing
