// The fake Android side's registry: its life, classes and objects, the fake threads and thread
// attachment.
#include "platform/android/fake_android.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/android/fake_android_state.h"
#include "platform/android/fake_java_thread.h"
#include "platform/android/java_bridge.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Platform::Android {
namespace {

// Guards against a class that (through others) extends itself.
constexpr int kMaxClassDepth = 32;

// The calling thread's explicit attach (or detach). Thread ids are reused once a thread ends,
// so this lives with the thread; entries from before a Reset (older generation) do not count.
struct ThreadAttachment {
  // Set by AttachCurrentThread and DetachCurrentThread, and believed by Impl::Allowed only while
  // it equals the registry's current generation; otherwise the thread counts as having made no
  // explicit choice.
  uint64_t generation = 0;
  bool attached = false;
};
thread_local ThreadAttachment t_attachment;

}  // namespace

// ---- FakeAndroid ----

FakeAndroid::FakeAndroid() : impl_(std::make_unique<Impl>()) {
  // Holds the raw Impl pointer because the threads that keep this sink belong to that same Impl.
  // The text is built before mu is taken and logged after it is released, so the lock covers only
  // the push onto uncaught.
  auto sink = [impl = impl_.get()](const std::string& thread, std::exception_ptr error) {
    std::string description = DescribeException(error);
    {
      std::lock_guard lock(impl->mu);
      impl->uncaught.push_back(thread + ": " + description);
    }
    Log::Error("[FakeAndroid] uncaught exception on " + thread + ": " + description);
  };
  impl_->ui = std::make_unique<FakeJavaThread>("android-ui", sink);
  impl_->worker = std::make_unique<FakeJavaThread>("android-java", sink);
}

FakeAndroid::~FakeAndroid() = default;

FakeAndroid& FakeAndroid::Get() {
  // Never destroyed: fake threads may still run while the process exits.
  static auto* instance = [] {
    // Held through a shared_ptr because Install calls shared_from_this, which needs an owning one.
    // The constructor is private, so make_shared could not reach it and plain new is used.
    auto* made = new std::shared_ptr<FakeAndroid>(new FakeAndroid);
    ProcessState::Register(
        "platform.android_fake", [made] { (*made)->Reset(); }, ProcessState::kPlatform + 1);
    return made;
  }();
  return **instance;
}

// Resets before publishing, so the bridge's first call through this backend meets an empty
// registry. Classes registered before Install are lost; describe them afterwards.
FakeAndroid& FakeAndroid::Install() {
  FakeAndroid& fake = Get();
  fake.Reset();
  SetJavaBackend(fake.shared_from_this());
  return fake;
}

void FakeAndroid::Reset() {
  // Both threads stop before mu is taken: an item still running may itself call into the fake and
  // need that lock to finish.
  impl_->ui->Stop();
  impl_->worker->Stop();
  // What the old state holds (proxies, handlers) goes outside the lock: a proxy's destructor
  // may call Java.
  std::map<std::string, ClassEntry, std::less<>> classes;
  std::map<uint64_t, ObjectEntry> objects;
  std::map<uint64_t, FakeCall> calls;
  {
    std::lock_guard lock(impl_->mu);
    classes.swap(impl_->classes);
    objects.swap(impl_->objects);
    calls.swap(impl_->calls);
    // next_ref and next_object are deliberately left out of this list: because numbering goes on,
    // a reference or FakeObject kept from before finds no entry instead of naming something new.
    impl_->refs.clear();
    impl_->ref_counts.clear();
    // Cancels every thread's explicit attach at once, since one thread cannot reach another's
    // thread_local. A thread that attached in generation 4 no longer matches generation 5 and
    // falls back to the defaults in Allowed.
    ++impl_->generation;
    impl_->attach_events.clear();
    impl_->attach_status = 0;
    impl_->attach_throws = false;
    impl_->messages.clear();
    impl_->uncaught.clear();
    impl_->trace = false;
  }
}

// An existing entry is kept as it is, so calling Class twice with one name adds to the same class
// and drops nothing registered earlier.
FakeClass FakeAndroid::Class(const std::string& name) {
  {
    std::lock_guard lock(impl_->mu);
    impl_->classes.try_emplace(name);
  }
  return FakeClass(*this, name);
}

bool FakeAndroid::HasClass(const std::string& name) const {
  std::lock_guard lock(impl_->mu);
  return impl_->FindClass(name) != nullptr;
}

void FakeAndroid::RemoveClass(const std::string& name) {
  // Declared before the lock, so it is destroyed after the unlock: handlers may own captures whose
  // destructors call back into the fake. Live objects of the class stay; they keep their own
  // fields and handlers but lose the inherited ones.
  ClassEntry removed;
  std::lock_guard lock(impl_->mu);
  if (auto it = impl_->classes.find(name); it != impl_->classes.end()) {
    removed = std::move(it->second);
    impl_->classes.erase(it);
  }
}

FakeObject FakeAndroid::NewObject(const std::string& class_name) {
  std::lock_guard lock(impl_->mu);
  return impl_->NewObject(class_name);
}

std::vector<FakeObject> FakeAndroid::Objects(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeObject> out;
  // The map is ordered by id and ids only grow, which gives the oldest-first order.
  for (const auto& [id, object] : impl_->objects)
    if (object.class_name == class_name) out.emplace_back(id);
  return out;
}

std::vector<FakeObject> FakeAndroid::InstancesOf(const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  std::vector<FakeObject> out;
  for (const auto& [id, object] : impl_->objects)
    if (impl_->IsInstanceOf(id, class_name)) out.emplace_back(id);
  return out;
}

bool FakeAndroid::IsInstanceOf(FakeObject object, const std::string& class_name) const {
  std::lock_guard lock(impl_->mu);
  return impl_->IsInstanceOf(object.Id(), class_name);
}

// ---- threads ----

void FakeAndroid::RunOnUiThread(std::function<void()> work) { impl_->ui->Post(std::move(work)); }

void FakeAndroid::RunOnJavaThread(std::function<void()> work) {
  impl_->worker->Post(std::move(work));
}

bool FakeAndroid::OnUiThread() const { return impl_->ui->IsCurrent(); }

bool FakeAndroid::OnJavaThread() noexcept { return FakeJavaThread::IsJavaThread(); }

std::thread::id FakeAndroid::UiThreadId() { return impl_->ui->Id(); }

bool FakeAndroid::Idle() const { return impl_->ui->Idle() && impl_->worker->Idle(); }

bool FakeAndroid::WaitUntilIdle(std::chrono::milliseconds timeout) {
  if (OnJavaThread())
    throw InvalidOperationException("WaitUntilIdle on a fake Java thread would wait for itself.");
  // One deadline is shared by both waits and by all rounds, so the total wait does not grow with
  // the number of rounds.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Work on one thread may post to the other: idle only when both are, at once.
    impl_->ui->WaitIdle(deadline);
    impl_->worker->WaitIdle(deadline);
    // Example: UI work posts to the worker, whose work posts back to the UI thread. Both waits
    // return, yet the UI thread is busy again, so another round runs. Idle is tested before the
    // deadline, so a zero timeout still returns true when nothing is pending.
    if (Idle()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

std::vector<std::string> FakeAndroid::UncaughtErrors() const {
  std::lock_guard lock(impl_->mu);
  return impl_->uncaught;
}

// ---- attachment ----

void FakeAndroid::SetAttachStatus(int status) {
  std::lock_guard lock(impl_->mu);
  impl_->attach_status = status;
}

void FakeAndroid::SetAttachThrows(bool throws) {
  std::lock_guard lock(impl_->mu);
  impl_->attach_throws = throws;
}

bool FakeAndroid::IsAttached() const {
  // A throwaway record that is added to no list: it lets this query use the same Allowed rule as
  // recorded calls without showing up among them.
  FakeCall probe;
  impl_->Stamp(probe);
  std::lock_guard lock(impl_->mu);
  return impl_->Allowed(probe);
}

std::vector<FakeAttachEvent> FakeAndroid::AttachEvents() const {
  std::lock_guard lock(impl_->mu);
  return impl_->attach_events;
}

// The throw setting wins over the status setting. Either way the attempt is recorded, and only
// status 0 changes the thread's attachment: with status -3 the event is stored, -3 is returned and
// a main thread stays as allowed as it was.
int FakeAndroid::AttachCurrentThread() {
  FakeAttachEvent event;
  event.thread = std::this_thread::get_id();
  event.on_main_thread = MainThread::IsCurrent();
  std::lock_guard lock(impl_->mu);
  if (impl_->attach_throws) {
    event.status = -1;
    // Recorded first, because ThrowJava leaves the function.
    impl_->attach_events.push_back(event);
    ThrowJava("java.lang.InternalError", "AttachCurrentThread failed.");
  }
  event.status = impl_->attach_status;
  impl_->attach_events.push_back(event);
  if (event.status == 0) t_attachment = {impl_->generation, true};
  return event.status;
}

int FakeAndroid::DetachCurrentThread() {
  FakeAttachEvent event;
  event.thread = std::this_thread::get_id();
  event.attach = false;
  event.on_main_thread = MainThread::IsCurrent();
  std::lock_guard lock(impl_->mu);
  impl_->attach_events.push_back(event);
  // Stores an explicit "detached" for this generation instead of clearing the entry. Allowed looks
  // at it first, so after a detach even the main thread or a fake Java thread is refused until it
  // attaches again or the fake is reset.
  t_attachment = {impl_->generation, false};
  return 0;
}

// An explicit attach or detach of this generation decides alone; the call's thread flags count
// only without one. A plain std::thread is therefore refused until it attaches. It reads the
// calling thread's own state, so it must run on the thread that makes the call.
bool FakeAndroid::Impl::Allowed(const FakeCall& call) const {
  if (t_attachment.generation == generation) return t_attachment.attached;
  return call.on_main_thread || call.on_java_thread;
}

// ---- lookups (under the lock) ----

const ClassEntry* FakeAndroid::Impl::FindClass(std::string_view name) const {
  auto it = classes.find(name);
  return it == classes.end() ? nullptr : &it->second;
}

template <typename Visit>
bool FakeAndroid::Impl::WalkClasses(std::string_view name, Visit visit) const {
  // Visits the class, then each superclass, until visit returns true, so the nearest declaration
  // wins: with B extending A, B is seen before A. An unregistered name, an empty super or the
  // depth limit ends the walk with false; a class extending itself is visited 32 times and then
  // given up.
  std::string current(name);
  for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
    const ClassEntry* entry = FindClass(current);
    if (!entry) return false;
    if (visit(*entry)) return true;
    current = entry->super;
  }
  return false;
}

// Returns a shared pointer, not a reference into the entry, so the handler outlives the lock even
// if it is replaced or its class removed while it runs.
HandlerPtr FakeAndroid::Impl::FindStatic(std::string_view cls, std::string_view method) const {
  HandlerPtr found;
  WalkClasses(cls, [&](const ClassEntry& e) {
    if (auto it = e.statics.find(method); it != e.statics.end()) found = it->second;
    return found != nullptr;
  });
  return found;
}

HandlerPtr FakeAndroid::Impl::FindMethod(uint64_t object_id, std::string_view method) const {
  auto object = objects.find(object_id);
  if (object == objects.end()) return nullptr;
  // The object's own handlers come before its class chain, so one instance can differ from its
  // siblings.
  if (auto it = object->second.methods.find(method); it != object->second.methods.end())
    return it->second;
  HandlerPtr found;
  WalkClasses(object->second.class_name, [&](const ClassEntry& e) {
    if (auto it = e.methods.find(method); it != e.methods.end()) found = it->second;
    return found != nullptr;
  });
  return found;
}

// Gives the nearest class that declares the field, not its value, so a write can land where the
// field lives instead of creating a second copy in the subclass.
ClassEntry* FakeAndroid::Impl::StaticFieldOwner(std::string_view cls, std::string_view field) {
  const ClassEntry* owner = nullptr;
  WalkClasses(cls, [&](const ClassEntry& e) {
    if (e.static_fields.count(field)) owner = &e;
    return owner != nullptr;
  });
  // WalkClasses hands out const entries, but this method is non-const and so are the entries in
  // classes, which makes the cast legal.
  return const_cast<ClassEntry*>(owner);
}

// Null means nobody declares the field; a field holding a Java null still yields a pointer. Class
// defaults are looked up at each read, not copied into new objects, so a later change of default
// shows in objects that never set their own. Use the result under the lock only.
const FakeValue* FakeAndroid::Impl::InstanceField(uint64_t object_id,
                                                  std::string_view field) const {
  auto object = objects.find(object_id);
  if (object == objects.end()) return nullptr;
  if (auto it = object->second.fields.find(field); it != object->second.fields.end())
    return &it->second;
  const FakeValue* found = nullptr;
  WalkClasses(object->second.class_name, [&](const ClassEntry& e) {
    if (auto it = e.fields.find(field); it != e.fields.end()) found = &it->second;
    return found != nullptr;
  });
  return found;
}

bool FakeAndroid::Impl::IsInstanceOf(uint64_t object_id, std::string_view cls) const {
  auto object = objects.find(object_id);
  if (object == objects.end()) return false;
  std::string current = object->second.class_name;
  for (int depth = 0; depth < kMaxClassDepth && !current.empty(); ++depth) {
    // The name is compared before the entry is looked up, so an object still counts as an instance
    // of its own class after that class was removed.
    if (current == cls) return true;
    const ClassEntry* entry = FindClass(current);
    if (!entry) return false;
    current = entry->super;
  }
  return false;
}

FakeObject FakeAndroid::Impl::NewObject(const std::string& class_name) {
  classes.try_emplace(class_name);
  // Incrementing before use keeps 0 free to mean "no object".
  uint64_t id = ++next_object;
  objects[id].class_name = class_name;
  return FakeObject(id);
}

// Each call makes a separate entry, even for the same object: two calls for one object give two
// references and raise objects_open by 2, and each must be released on its own.
JavaRef FakeAndroid::Impl::NewRef(bool is_class, const std::string& class_name,
                                  uint64_t object_id) {
  JavaRef ref = next_ref;
  next_ref += 8;
  refs[ref] = RefEntry{is_class, class_name, object_id};
  auto& counts = ref_counts[class_name];
  (is_class ? counts.classes_open : counts.objects_open)++;
  return ref;
}

const RefEntry& FakeAndroid::Impl::Ref(JavaRef ref, bool want_class) const {
  auto it = refs.find(ref);
  // A live reference of the other kind is refused as well: an object reference passed where a
  // class is wanted raises the same exception as a released one.
  if (it == refs.end() || it->second.is_class != want_class)
    ThrowJava(JavaErrors::kIllegalState,
              std::string("A stale or released ") + (want_class ? "class" : "object") +
                  " reference was used.");
  return it->second;
}

// ---- FakeClass ----

namespace detail {
FakeHandler FixedAnswer(FakeValue answer) {
  return [answer = std::move(answer)](FakeCallContext&) { return answer; };
}
}  // namespace detail

// replaced is declared before the lock, so the old handler is destroyed after the unlock, when its
// captures may call the fake. Indexing by name registers the class again if it was removed or
// reset since this FakeClass was made. The constructor slot ignores method.
FakeClass& FakeClass::SetHandler(Slot slot, std::string method, FakeHandler handler) {
  auto shared = std::make_shared<const FakeHandler>(std::move(handler));
  HandlerPtr replaced;
  std::lock_guard lock(fake_->impl_->mu);
  ClassEntry& entry = fake_->impl_->classes[name_];
  switch (slot) {
    case Slot::Static: replaced = std::exchange(entry.statics[method], shared); break;
    case Slot::Instance: replaced = std::exchange(entry.methods[method], shared); break;
    case Slot::Constructor: replaced = std::exchange(entry.constructor, shared); break;
  }
  return *this;
}

FakeClass& FakeClass::Extends(std::string super_class) {
  std::lock_guard lock(fake_->impl_->mu);
  // Registers the superclass so that walks do not stop at an unknown name. It must come before the
  // next line, which moves super_class away.
  fake_->impl_->classes.try_emplace(super_class);
  fake_->impl_->classes[name_].super = std::move(super_class);
  return *this;
}

// Writes to this class itself, hiding a superclass's field of that name without changing it.
FakeClass& FakeClass::StaticField(std::string name, FakeValue value) {
  std::lock_guard lock(fake_->impl_->mu);
  fake_->impl_->classes[name_].static_fields[std::move(name)] = std::move(value);
  return *this;
}

FakeValue FakeClass::GetStaticField(const std::string& name) const {
  std::lock_guard lock(fake_->impl_->mu);
  ClassEntry* owner = fake_->impl_->StaticFieldOwner(name_, name);
  // The find cannot miss: the owner was chosen for having this field, under the same lock.
  return owner ? owner->static_fields.find(name)->second : FakeValue();
}

FakeClass& FakeClass::Field(std::string name, FakeValue initial) {
  std::lock_guard lock(fake_->impl_->mu);
  fake_->impl_->classes[name_].fields[std::move(name)] = std::move(initial);
  return *this;
}

FakeObject FakeClass::NewObject() const { return fake_->NewObject(name_); }

std::vector<FakeObject> FakeClass::Objects() const { return fake_->Objects(name_); }

// ---- FakeObject ----

bool FakeObject::Exists() const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  return impl.objects.count(id_) > 0;
}

std::string FakeObject::ClassName() const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  return it == impl.objects.end() ? std::string() : it->second.class_name;
}

// Copies the value while the lock is held. An undeclared field, a missing object and a stored null
// all read as null here.
FakeValue FakeObject::Field(const std::string& name) const {
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  const FakeValue* value = impl.InstanceField(id_, name);
  return value ? *value : FakeValue();
}

// Sets the object's own field without asking whether its class declares it, so it can also add a
// new one. The old value is parked in replaced and destroyed after the unlock.
const FakeObject& FakeObject::SetField(std::string name, FakeValue value) const {
  FakeValue replaced;
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  if (it == impl.objects.end())
    throw InvalidOperationException("SetField on a fake object that does not exist.");
  replaced = std::exchange(it->second.fields[std::move(name)], std::move(value));
  return *this;
}

const FakeObject& FakeObject::SetHandler(std::string method, FakeHandler handler) const {
  auto shared = std::make_shared<const FakeHandler>(std::move(handler));
  HandlerPtr replaced;
  auto& impl = *FakeAndroid::Get().impl_;
  std::lock_guard lock(impl.mu);
  auto it = impl.objects.find(id_);
  if (it == impl.objects.end())
    throw InvalidOperationException("On() for a fake object that does not exist.");
  // Only this object's table changes, which FindMethod searches ahead of the class chain; the old
  // handler again dies after the unlock.
  replaced = std::exchange(it->second.methods[std::move(method)], shared);
  return *this;
}

const FakeObject& FakeObject::On(std::string method, FakeValue answer) const {
  return SetHandler(std::move(method), detail::FixedAnswer(std::move(answer)));
}

}  // namespace Platform::Android
