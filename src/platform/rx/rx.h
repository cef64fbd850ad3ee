// The whole reactive-streams library in one include. Pieces:
//
//   observable.h     Observable<T>, Subscribe, composing with `|`
//   observer.h       Observer<T>, Unit
//   disposable.h     Disposable, ScopedDisposable, SerialDisposable, CompositeDisposable
//   creation.h       Create, Return/Just, Throw, Empty, Never, Defer
//   task_bridge.h    FromTask, FromAsync, ToTask
//   subject.h        Subject, ReplayLatestSubject, AsyncSubject
//   schedulers.h     main-thread, thread-pool, current-thread and time schedulers
//   transform.h      Select, SelectMany
//   filter.h         Where, First, Take, TakeUntil
//   side_effects.h   Do, Finally
//   error_handling.h Catch, Retry, RetryWithDelay, RetryWithBackoff
//   timing.h         Timer, Interval, Timeout, DelaySubscription, ThrottleFirst
//   threading.h      ObserveOn, ObserveOnMainThread, SubscribeOn, SubscribeOnThreadPool
//   sharing.h        Share, ShareReplay
//   combine.h        WhenAll
#pragma once

#include "platform/rx/combine.h"
#include "platform/rx/creation.h"
#include "platform/rx/disposable.h"
#include "platform/rx/error_handling.h"
#include "platform/rx/filter.h"
#include "platform/rx/observable.h"
#include "platform/rx/observer.h"
#include "platform/rx/schedulers.h"
#include "platform/rx/sharing.h"
#include "platform/rx/side_effects.h"
#include "platform/rx/subject.h"
#include "platform/rx/task_bridge.h"
#include "platform/rx/threading.h"
#include "platform/rx/timing.h"
#include "platform/rx/transform.h"
