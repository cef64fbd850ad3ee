// Pages of a test served over HTTPS on loopback and trusted by the headless browser: a
// throw-away PKI, a loopback HTTPS server with its leaf, and the browser setting that trusts
// the leaf's key (set before the browser starts, which is at the test's first page). A second
// server with the same leaf on 127.0.0.2 is another host of trusted pages: another origin with
// a cookie jar of its own, for a page that leaves for where it should not.
//
//   SecurePages pages;
//   pages.Page("/bind", "<html>...</html>");
//   client.ShowOrCreateWebview(pages.Url("/bind"));
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "testing/http_server.h"
#include "testing/test_pki.h"

namespace Platform::WebView::Testing {

class SecurePages {
 public:
  SecurePages();
  ~SecurePages();
  SecurePages(const SecurePages&) = delete;
  SecurePages& operator=(const SecurePages&) = delete;

  Platform::Testing::HttpServer& Server() { return *server_; }
  // "https://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;
  // The host pages are served on.
  std::string Host() const { return "127.0.0.1"; }
  // Serves html at path (GET, any query).
  void Page(const std::string& path, std::string html, Platform::Testing::HeaderList headers = {});

  // The other host, started when first asked for: "https://127.0.0.2:<port>" + path.
  Platform::Testing::HttpServer& OtherHost();
  std::string OtherUrl(std::string_view path);
  void OtherPage(const std::string& path, std::string html);

 private:
  Platform::Testing::TestPki pki_;
  std::unique_ptr<Platform::Testing::HttpServer> server_;
  std::unique_ptr<Platform::Testing::HttpServer> other_;
};

}  // namespace Platform::WebView::Testing
