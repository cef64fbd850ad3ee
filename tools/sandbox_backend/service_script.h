// What a test or the demo scripts on the sandbox's service routes (pay, mail): the next call of
// a route fails with a given answer, waits before it is answered, gets the answer of the call
// before it again (as a retried or duplicated delivery would) without touching the store, is
// carried out and its answer lost on the way back (the connection drops mid-reply), or is
// carried out twice (sent again unseen by the client's HTTP stack).
// Every call is recorded with its body, so a test sees what the client sent.
//
//   sandbox.State().pay.script.FailNext("/v1/Pay/Claim", 500, "down");
//   sandbox.State().mail.script.DelayNext("/Mail/GetMails", std::chrono::milliseconds(300));
//   sandbox.State().pay.script.DuplicateNext("/v1/Pay/Purchase");
//   sandbox.State().pay.script.LoseNextAnswer("/v1/Pay/Claim", 502);     // claimed, the client sees 502
//   sandbox.State().mail.script.LoseReplyNext("/Mail/AcceptAttachments");
//   sandbox.State().pay.script.ResendNext("/v1/Pay/Claim");             // carried out twice
//   sandbox.State().pay.script.HoldNext("/v1/Pay/ListOrder");           // answered at Release
//
// Scripts queue per route and are used up one per call. Thread-safe.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvane::Sandbox {

// One request a route received.
struct RecordedCall {
  std::string path;
  std::string body;
  std::string content_type;
  std::string authorization;
};

class CallScript {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // The next call answers status with body (JSON typed when it is one) and headers.
  void FailNext(const std::string& route, int status, std::string body = {}, Headers headers = {});
  // The next call is answered after delay.
  void DelayNext(const std::string& route, std::chrono::milliseconds delay);
  // The next call is handled (the store changes) but answers status with body instead, as an
  // answer lost on its way back would look to the client.
  void LoseNextAnswer(const std::string& route, int status, std::string body = {});
  // The next call gets the previous answer of the route again and changes nothing; a route
  // that never answered answers as usual.
  void DuplicateNext(const std::string& route);
  // The next call changes the store as usual, but its answer breaks off after the headers.
  void LoseReplyNext(const std::string& route);
  // The next call is carried out twice and answers as the second time: what the service sees
  // when an HTTP stack sends a request again after its connection died before any reply byte.
  void ResendNext(const std::string& route);
  // The next call is carried out as scripted (the store changes, or its scripted failure is
  // made) and its answer waits until Release(route), or kHoldLimit at the most: a reply on its
  // way while the client goes on. It holds whatever else is scripted for that call.
  void HoldNext(const std::string& route);
  // Lets the oldest held call of route go, also one received that has not reached its wait
  // yet; false when no call of route holds.
  bool Release(const std::string& route);
  // How many answers of route are held now: carried out, waiting for Release.
  size_t Held(const std::string& route) const;
  // Lets every held answer go, and every later hold too (the server is stopping).
  void ReleaseAll();
  static constexpr std::chrono::seconds kHoldLimit{30};

  // Runs one call of route: what is scripted for it, else handle; the answer is kept for
  // DuplicateNext. Called by the route handlers.
  void Run(const std::string& route, const httplib::Request& request, httplib::Response& response,
           const std::function<void(httplib::Response&)>& handle);

  // The calls of route received so far, oldest first.
  std::vector<RecordedCall> Calls(const std::string& route) const;
  size_t CallCount(const std::string& route) const { return Calls(route).size(); }

 private:
  struct Step {
    enum class Kind { Fail, Delay, Duplicate, Lose, LoseReply, Resend } kind = Kind::Fail;
    int status = 0;
    std::string body{};
    Headers headers{};
    std::chrono::milliseconds delay{0};
  };
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type;
  };

  // Makes the call's answer as step says (handle, a failure, the previous answer...).
  void MakeAnswer(const std::string& route, const std::optional<Step>& step, const std::optional<Answer>& previous,
                  httplib::Response& response, const std::function<void(httplib::Response&)>& handle);
  // Waits, its answer made, until hold (taken when the call came) is released.
  void WaitForRelease(const std::string& route, uint64_t hold);

  mutable std::mutex mu_;
  std::condition_variable released_;
  // Holds not yet taken by a call, per route.
  std::map<std::string, int> armed_;
  // Holds taken by a call and not released, oldest first; waiting_ are those whose answer waits.
  std::map<std::string, std::deque<uint64_t>> held_;
  std::map<std::string, std::vector<uint64_t>> waiting_;
  uint64_t last_hold_ = 0;
  bool release_all_ = false;
  std::map<std::string, std::deque<Step>> steps_;
  std::map<std::string, Answer> last_;
  std::map<std::string, std::vector<RecordedCall>> calls_;
};

// A JSON answer, and a service error record ({"error", "msg", "errordetails"}) with its status.
void ReplyJson(httplib::Response& response, const std::string& json);
void ReplyError(httplib::Response& response, int status, int error, const std::string& msg,
                const std::map<std::string, std::string>& details = {});

}  // namespace Korvane::Sandbox
