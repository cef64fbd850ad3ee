/*
 * Plays a player's way through the account window: it signs out, registers a phone number with a
 * code fetched from the sandbox's mailbox, sets a password, signs in with it and signs out again.
 * One coroutine does the steps in order, finding the window's parts by scene path and waiting for
 * each view before it touches it. It shares a state object with AccountWindowTour, writing lines
 * and a success flag there for the owner to read. A failure ends the tour as a line of text
 * instead of an exception to the caller.
 */
#include "account_window_tour.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/sdk_state.h"
#include "facade/korvane_service.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_waits.h"
#include "platform/engine/time.h"
#include "platform/http/http_client.h"
#include "platform/rx/task_bridge.h"
#include "platform/ui/input_field.h"
#include "platform/ui/outline.h"
#include "platform/ui/selectable.h"

namespace Korvane::Demo {

struct AccountWindowTourState {
  AccountWindowTourOptions options;
  std::vector<std::string> lines;
  bool ok = false;
};

using State = AccountWindowTourState;

namespace {

using Generated::KorvaneSdkClient::KorvaneService;
using Halvern::Config::UniversalSdkType;

// Scene paths, matched by name: if the canvas, the window or a part is renamed, the lookups below
// find nothing.
constexpr const char* kCanvas = "AccountsCanvas";
constexpr const char* kWindow = "AccountsCanvas/LoginWindow(Clone)";

// Throws for a missing part, which Tour turns into its "failed" line, so callers can use the
// result unchecked.
Platform::SceneObject& Part(const std::string& path) {
  auto* object = Platform::Engine::Find(std::string(kWindow) + "/" + path);
  if (!object) throw Platform::InvalidOperationException("The account window has no " + path + ".");
  return *object;
}

// A missing object and an inactive one both give false, so this can be polled before the window
// exists.
bool Shown(const std::string& path) {
  auto* object = Platform::Engine::Find(std::string(kWindow) + "/" + path);
  return object && object->ActiveInHierarchy();
}

// What a player's tap and typing do.
void Tap(const std::string& path) { Part(path).GetComponent<Platform::UI::Button>()->Click(); }
void Type(const std::string& path, const std::string& text) {
  Part(path).GetComponent<Platform::UI::InputField>()->Type(text);
}

// The confirm button of the dialog on top of the account canvas.
void ConfirmDialog() {
  auto* canvas = Platform::Engine::Find(kCanvas);
  auto children = canvas ? canvas->Children() : std::vector<std::shared_ptr<Platform::SceneObject>>{};
  // Later children are drawn on top, so the search runs from the last one back.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if ((*it)->Name() != "window_dialog(Clone)") continue;
    (*it)->Find("DialogContent/Btns/AgreeBtn")->GetComponent<Platform::UI::Button>()->Click();
    return;
  }
  throw Platform::InvalidOperationException("No dialog is open.");
}

// The parameters are taken by value because the coroutine outlives the call that made it. The time
// is unscaled, so a changed time scale does not stretch the limit: 10 seconds begun at 30 end at
// 40.
Platform::Task<void> Until(std::function<bool()> done, double seconds, std::string what) {
  const double deadline = Platform::Time::UnscaledTime() + seconds;
  co_await Platform::WaitUntilAsync([&] { return done() || Platform::Time::UnscaledTime() > deadline; });
  // Asks the condition again rather than the clock, so a view that appears just as the time runs
  // out still counts.
  if (!done()) throw Platform::TimeoutException("The account window did not get to " + what + ".");
}

// The last code the sandbox sent to `to`, from its test mailbox.
Platform::Task<std::string> MailboxCode(int port, std::string to) {
  Platform::Http::HttpClient http;
  // A named request: g++ 12 can destroy a braced temporary of a co_await expression twice.
  Platform::Http::HttpRequest request;
  // The number starts with "+86 ", and an unencoded plus or space would not survive in a query
  // string.
  request.url = "http://127.0.0.1:" + std::to_string(port) + "/Sandbox/Accounts/Mailbox?to=" +
                Platform::Text::PercentEncode(to);
  auto reply = co_await http.SendAsync(std::move(request));
  // With exceptions turned off, a reply that is not JSON gives a discarded value, which is no
  // object, so the code stays empty and the caller asks again.
  auto mailbox = nlohmann::json::parse(reply.body, nullptr, false);
  std::string code;
  if (mailbox.is_object() && mailbox["messages"].is_array())
    for (const auto& message : mailbox["messages"]) code = message.value("code", code);
  co_return code;
}

// Without a window the outline is empty and just the title is logged.
void Show(State& state, const std::string& title) {
  state.lines.push_back("[window] " + title);
  auto* window = Platform::Engine::Find(kWindow);
  std::istringstream outline(window ? Platform::UI::Outline(*window) : std::string());
  for (std::string line; std::getline(outline, line);) state.lines.push_back("    " + line);
}

// Holds its own reference to the state, which keeps it, and the options `o` refers to, alive
// across every suspension.
Platform::Task<void> Tour(std::shared_ptr<State> state) {
  const auto& o = state->options;
  const std::string phone = "+86 " + o.number;
  const std::string step1 = "PhoneRegisteView/TwoStepRegiste/Step1/";
  const std::string step2 = "PhoneRegisteView/TwoStepRegiste/Step2/";
  const std::string login = "AccountLoginView/AccountLoginContent/";
  try {
    auto sdk = KorvaneService::GetSdk()->Accounts;
    if (!sdk) throw Platform::InvalidOperationException("The account SDK is not in this build.");
    sdk->Logout(nullptr, false);
    state->lines.push_back("[window] signed out of the guest session; signing in with a password");
    // Kept and not awaited yet: the sign-in finishes through the taps below, so waiting for it
    // here would stop the tour before it made them.
    auto signIn = Platform::Rx::ToTask(sdk->Login(UniversalSdkType::Phone, false));
    co_await Until([] { return Shown("AccountLoginView"); }, o.step_seconds, "the login view");
    co_await Platform::FramesAsync(2);
    Show(*state, "the login view");

    Tap("AccountLoginView/SundryContent/GotoPhoneRegisteViewBtn");
    co_await Platform::FramesAsync(2);
    Type(step1 + "PhoneNumberInputField", o.number);
    Tap(step1 + "SendSmsBtn");
    co_await Until([] { return Platform::Engine::Find("AccountsCanvas/window_dialog(Clone)") != nullptr; },
                   o.step_seconds, "the number's confirmation");
    Show(*state, "the phone registration, the number typed (the dialog asks to confirm it)");
    ConfirmDialog();
    std::string code;
    const double deadline = Platform::Time::UnscaledTime() + o.step_seconds;
    // The code may arrive later than the tap, so the mailbox is asked again every five frames
    // until it has one or the step's time is up.
    while (code.empty() && Platform::Time::UnscaledTime() < deadline) {
      co_await Platform::FramesAsync(5);
      code = co_await MailboxCode(o.backend_port, phone);
    }
    if (code.empty()) throw Platform::TimeoutException("No code reached the sandbox's mailbox.");
    state->lines.push_back("[window] the sandbox's mailbox: the code for " + phone + " is " + code);
    Type(step1 + "SmsInputField", code);
    Show(*state, "the code typed, the resend countdown running");
    Tap(step1 + "ConfirmSmsBtn");
    co_await Until([&] { return Shown(step2); }, o.step_seconds, "the password step");
    Type(step2 + "PasswordInputField", o.password);
    Type(step2 + "ConfirmPasswordInputField", o.password);
    Show(*state, "the password step, both entries typed");
    Tap(step2 + "SetPasswordBtn");
    // The same view as at the start: setting the password leads back to it, and the sign-in begun
    // above is still pending.
    co_await Until([] { return Shown("AccountLoginView"); }, o.step_seconds, "the login view again");
    co_await Platform::FramesAsync(2);
    Type(login + "PasswordContent/PasswordInputField", o.password);
    Show(*state, "registered: the login view with the new account, the password typed");
    Tap(login + "LoginBtn");
    const auto result = co_await signIn;
    co_await Platform::FramesAsync(2);
    Show(*state, "after the sign-in");
    if (!result || !result->IsOk()) {
      state->lines.push_back("[window] the sign-in failed: " + (result ? result->Error().ToString() : "no result"));
      // Leaves ok false, so a refused sign-in does not count as success although the coroutine
      // ends normally.
      co_return;
    }
    state->lines.push_back("[window] signed in as " + result->Data()->User.Phone.value_or("") + ", user id " +
                           std::to_string(result->Data()->User.Id));
    // The next start of the app on this device is the guest's again.
    sdk->Logout(nullptr, false);
    state->lines.push_back("[window] signed out of the phone account");
    // Set last, after the sign-out, so an exception in any earlier step leaves it false.
    state->ok = true;
  } catch (const std::exception& e) {
    state->lines.push_back(std::string("[window] failed: ") + e.what());
  }
}

}  // namespace

// The coroutine is given state_, so state_ has to be declared before tour_ in the class: members
// are initialized in declaration order.
AccountWindowTour::AccountWindowTour(AccountWindowTourOptions options)
    : state_(std::make_shared<State>(State{.options = std::move(options), .lines = {}, .ok = false})),
      tour_(Tour(state_)) {}

bool AccountWindowTour::Done() const { return tour_.IsCompleted(); }

// Completion alone is not enough, since Tour catches standard exceptions and then completes
// normally; the flag tells the two endings apart.
bool AccountWindowTour::Succeeded() const { return tour_.IsCompletedSuccessfully() && state_->ok; }

// Returns a copy, which before the end holds the lines written so far.
std::vector<std::string> AccountWindowTour::Lines() const { return state_->lines; }

}  // namespace Korvane::Demo
