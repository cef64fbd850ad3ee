#include "service_script.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>
#include <thread>

namespace Korvane::Sandbox {

void CallScript::FailNext(const std::string& route, int status, std::string body, Headers headers) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::Fail, .status = status, .body = std::move(body),
                           .headers = std::move(headers)});
}

void CallScript::DelayNext(const std::string& route, std::chrono::milliseconds delay) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::Delay, .delay = delay});
}

void CallScript::LoseNextAnswer(const std::string& route, int status, std::string body) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::Lose, .status = status, .body = std::move(body)});
}

void CallScript::DuplicateNext(const std::string& route) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::Duplicate});
}

void CallScript::LoseReplyNext(const std::string& route) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::LoseReply});
}

void CallScript::ResendNext(const std::string& route) {
  std::lock_guard lock(mu_);
  steps_[route].push_back({.kind = Step::Kind::Resend});
}

void CallScript::HoldNext(const std::string& route) {
  std::lock_guard lock(mu_);
  ++armed_[route];
}

bool CallScript::Release(const std::string& route) {
  std::lock_guard lock(mu_);
  auto it = held_.find(route);
  if (it == held_.end() || it->second.empty()) return false;
  it->second.pop_front();
  released_.notify_all();
  return true;
}

size_t CallScript::Held(const std::string& route) const {
  std::lock_guard lock(mu_);
  auto it = waiting_.find(route);
  return it == waiting_.end() ? 0 : it->second.size();
}

void CallScript::ReleaseAll() {
  std::lock_guard lock(mu_);
  release_all_ = true;
  armed_.clear();
  held_.clear();
  released_.notify_all();
}

void CallScript::WaitForRelease(const std::string& route, uint64_t hold) {
  std::unique_lock lock(mu_);
  const auto released = [&] {
    const auto& queue = held_[route];
    return std::find(queue.begin(), queue.end(), hold) == queue.end();
  };
  waiting_[route].push_back(hold);
  if (!released_.wait_for(lock, kHoldLimit, released)) std::erase(held_[route], hold);
  std::erase(waiting_[route], hold);
}

void CallScript::Run(const std::string& route, const httplib::Request& request, httplib::Response& response,
                     const std::function<void(httplib::Response&)>& handle) {
  std::optional<Step> step;
  std::optional<Answer> previous;
  uint64_t hold = 0;
  {
    std::lock_guard lock(mu_);
    calls_[route].push_back({request.path, request.body, request.get_header_value("Content-Type"),
                             request.get_header_value("Authorization")});
    // Taken as the call is recorded, so a test that saw the call may release it at once.
    if (auto armed = armed_.find(route); armed != armed_.end() && armed->second > 0 && !release_all_) {
      --armed->second;
      hold = ++last_hold_;
      held_[route].push_back(hold);
    }
    auto& queue = steps_[route];
    if (!queue.empty()) {
      step = std::move(queue.front());
      queue.pop_front();
    }
    if (auto it = last_.find(route); it != last_.end()) previous = it->second;
  }
  MakeAnswer(route, step, previous, response, handle);
  if (hold) WaitForRelease(route, hold);
  if (step && step->kind == Step::Kind::LoseReply) {
    // The headers promise the body; a provider that gives up closes the connection instead.
    const size_t length = std::max<size_t>(response.body.size(), 1);
    const std::string type = response.get_header_value("Content-Type");
    response.body.clear();
    response.set_content_provider(length, type, [](size_t, size_t, httplib::DataSink&) { return false; });
  }
}

void CallScript::MakeAnswer(const std::string& route, const std::optional<Step>& step,
                            const std::optional<Answer>& previous, httplib::Response& response,
                            const std::function<void(httplib::Response&)>& handle) {
  if (step && step->kind == Step::Kind::Delay) std::this_thread::sleep_for(step->delay);

  if (step && (step->kind == Step::Kind::Lose || step->kind == Step::Kind::Resend)) {
    httplib::Response handled;
    handle(handled);
  }
  if (step && (step->kind == Step::Kind::Fail || step->kind == Step::Kind::Lose)) {
    response.status = step->status;
    const bool json = !step->body.empty() && (step->body.front() == '{' || step->body.front() == '[');
    if (!step->body.empty()) response.set_content(step->body, json ? "application/json" : "text/plain");
    for (const auto& [name, value] : step->headers) response.set_header(name, value);
    return;
  }
  if (step && step->kind == Step::Kind::Duplicate && previous) {
    response.status = previous->status;
    response.set_content(previous->body, previous->content_type);
    return;
  }
  handle(response);
  if (response.status == -1) response.status = 200;  // what the server makes of an unset status
  std::lock_guard lock(mu_);
  last_[route] = {response.status, response.body, response.get_header_value("Content-Type")};
}

void ReplyJson(httplib::Response& response, const std::string& json) {
  response.set_content(json, "application/json; charset=utf-8");
}

void ReplyError(httplib::Response& response, int status, int error, const std::string& msg,
                const std::map<std::string, std::string>& details) {
  nlohmann::ordered_json record = {{"error", error}, {"msg", msg}};
  if (!details.empty()) record["errordetails"] = details;
  response.status = status;
  ReplyJson(response, record.dump());
}

std::vector<RecordedCall> CallScript::Calls(const std::string& route) const {
  std::lock_guard lock(mu_);
  auto it = calls_.find(route);
  return it == calls_.end() ? std::vector<RecordedCall>{} : it->second;
}

}  // namespace Korvane::Sandbox
