/*
 * Checks the list of callbacks behind the engine's events: who gets called, in what order and with
 * what arguments. Handlers join through Add, as a function or as an object with a method, and
 * leave through the returned token or the same object and method. Invoke works on a snapshot, so
 * changes made by a running handler take effect from the next call. The same rule is tested across
 * threads, with several adding and removing while another invokes. Most handlers write tags or
 * numbers into a vector, and comparing that vector checks order, arguments and missing or doubled
 * calls at once.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using engine::CallbackList;
using engine::SafeEvent;

namespace {

// Listeners share one vector through the pointer, so the order of calls between different objects
// can be seen. The "/other" tag tells the two methods of one object apart.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { calls->push_back(name + "/other:" + std::to_string(v)); }
};

} // namespace

TEST(CallbackListTest, InvokesSubscribersInSubscriptionOrderWithArguments) {
    std::vector<std::string> calls;
    CallbackList<int> list;
    Listener a{&calls, "a"}, b{&calls, "b"};
    // b is added before a, so the expected result cannot come from sorting by name or by
    // declaration order.
    list.Add(&b, &Listener::OnValue);
    list.Add([&](int v) { calls.push_back("lambda:" + std::to_string(v)); });
    list.Add(&a, &Listener::OnValue);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.HasSubscribers());

    list.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:7", "lambda:7", "a:7"}));
}

TEST(CallbackListTest, RemoveByTokenRemovesExactlyThatSubscription) {
    std::vector<int> calls;
    CallbackList<> list;
    auto t1 = list.Add([&] { calls.push_back(1); });
    auto t2 = list.Add([&] { calls.push_back(2); });
    auto t3 = list.Add([&] { calls.push_back(3); });
    EXPECT_TRUE(list.Remove(t2));
    EXPECT_FALSE(list.Remove(t2)) << "a token removes once";
    EXPECT_FALSE(list.Remove(CallbackList<>::Token{})) << "the empty token names nothing";
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));

    // A token of another list never removes from this one.
    CallbackList<> other;
    // This is the first token of the other list, as t1 is of this one. If tokens were simple
    // counters per list, the two would match and t1's handler, still subscribed here, would be
    // removed.
    auto foreign = other.Add([] {});
    EXPECT_FALSE(list.Remove(foreign));

    EXPECT_TRUE(list -= t1);
    EXPECT_TRUE(list.Remove(t3));
    EXPECT_FALSE(list.HasSubscribers());
    EXPECT_EQ(list.Count(), 0u);
}

TEST(CallbackListTest, RemoveByObjectAndMethodRemovesMostRecentMatchOnly) {
    std::vector<std::string> calls;
    CallbackList<int> list;
    Listener a{&calls, "a"}, b{&calls, "b"};
    list.Add(&a, &Listener::OnValue);   // first a
    list.Add(&b, &Listener::OnValue);
    list.Add(&a, &Listener::OnOther);
    list.Add(&a, &Listener::OnValue);   // second a (most recent)

    // Which duplicate goes is visible in the order: removing the second leaves a, b, a/other,
    // while removing the first would leave b, a/other, a.
    EXPECT_TRUE(list.Remove(&a, &Listener::OnValue));
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a/other:1"}))
        << "only the most recent duplicate is removed; same object with another method stays";

    // The same call now finds the older entry. Each call removes one match, so an object
    // subscribed twice must be removed twice.
    EXPECT_TRUE(list.Remove(&a, &Listener::OnValue));
    EXPECT_FALSE(list.Remove(&a, &Listener::OnValue)) << "no more (a, OnValue) entries";
    Listener stranger{&calls, "c"};
    EXPECT_FALSE(list.Remove(&stranger, &Listener::OnValue));
    // The type is spelled out because it cannot be deduced from nullptr. A null object matches
    // nothing and leaves both remaining entries in place.
    EXPECT_FALSE(list.Remove<Listener>(nullptr, &Listener::OnValue));
    EXPECT_EQ(list.Count(), 2u);

    calls.clear();
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:2", "a/other:2"}));
}

TEST(CallbackListTest, EmptyHandlersAreRefusedWithAnError) {
    engine::LogCapture log;
    CallbackList<int> list;
    // A refused handler yields an invalid token and logs one error, hence two errors for the two
    // attempts.
    EXPECT_FALSE(list.Add(std::function<void(int)>{}).IsValid());
    EXPECT_FALSE(list.Add<Listener>(nullptr, &Listener::OnValue).IsValid());
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_FALSE(list.HasSubscribers());
    list.Invoke(1); // must not call an empty function
}

TEST(CallbackListTest, CopyGivesEmptyListAndMoveTransfersSubscribers) {
    int calls = 0;
    CallbackList<> original;
    original.Add([&] { ++calls; });

    // Subscribers belong to one list object. Copying an owner must not make the copy call the
    // handlers wired to the original.
    CallbackList<> copy(original);
    EXPECT_FALSE(copy.HasSubscribers());

    CallbackList<> assigned;
    // Adds 100 where the other handler adds 1, so the final count of 1 would expose this handler
    // if it ever ran.
    auto own = assigned.Add([&] { calls += 100; });
    assigned = original;
    EXPECT_EQ(assigned.Count(), 1u) << "copy-assignment keeps the target's own wiring";
    EXPECT_TRUE(assigned.Remove(own));

    CallbackList<> moved(std::move(original));
    EXPECT_EQ(moved.Count(), 1u);
    EXPECT_FALSE(original.HasSubscribers()); // NOLINT(bugprone-use-after-move)
    moved.Invoke();
    EXPECT_EQ(calls, 1);

    CallbackList<> target;
    target = std::move(moved);
    EXPECT_EQ(target.Count(), 1u);
    EXPECT_EQ(moved.Count(), 0u); // NOLINT(bugprone-use-after-move)

    target.Clear();
    EXPECT_FALSE(target.HasSubscribers());
}

TEST(SafeEventTest, CallsListWithZeroToThreeArgumentsOnlyWhenSubscribed) {
    std::vector<std::string> calls;
    CallbackList<> e0;
    CallbackList<int> e1;
    CallbackList<int, float> e2;
    CallbackList<int, float, const std::string&> e3;

    // No subscriber: nothing happens, nothing breaks.
    SafeEvent::Invoke(e0);
    SafeEvent::Invoke(e1, 1);
    SafeEvent::Invoke(e2, 1, 2.5f);
    // The temporary string lives until the end of the full expression, so passing it by const
    // reference is valid for the whole call.
    SafeEvent::Invoke(e3, 1, 2.5f, std::string("x"));
    EXPECT_TRUE(calls.empty());

    e0.Add([&] { calls.push_back("0"); });
    e1.Add([&](int a) { calls.push_back("1:" + std::to_string(a)); });
    e2.Add([&](int a, float b) { calls.push_back("2:" + std::to_string(a) + "," + std::to_string(b)); });
    e3.Add([&](int a, float b, const std::string& c) {
        calls.push_back("3:" + std::to_string(a) + "," + std::to_string(b) + "," + c);
    });
    SafeEvent::Invoke(e0);
    SafeEvent::Invoke(e1, 4);
    SafeEvent::Invoke(e2, 5, 0.5f);
    SafeEvent::Invoke(e3, 6, 1.5f, "missile");
    // std::to_string prints a float with six decimals, which is why 0.5f appears as 0.500000.
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "1:4", "2:5,0.500000", "3:6,1.500000,missile"}));
}

TEST(CallbackListTest, HandlersChangingTheListDuringInvokeSeeTheSnapshot) {
    std::vector<std::string> calls;
    CallbackList<> list;
    // Declared before the first handler, which captures it by reference. It gets its value from
    // the second Add, before Invoke runs.
    CallbackList<>::Token second;
    list.Add([&] {
        calls.push_back("first");
        // The removed handler is still called in this round because the snapshot already contains
        // it.
        list.Remove(second);                            // removing a later one
        list.Add([&] { calls.push_back("added"); });    // adding a new one
    });
    second = list.Add([&] { calls.push_back("second"); });
    CallbackList<>::Token self;
    self = list.Add([&] {
        calls.push_back("self");
        list.Remove(self);                              // removing itself
    });

    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "self"}))
        << "the running invocation uses the list as it was when it started";

    calls.clear();
    // The list now holds "first" and "added". In this round "first" removes an already removed
    // token, which has no effect, and adds another "added" that would only run in a third round.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(CallbackListTest, HandlerClearingTheListDuringInvokeDoesNotBreakIt) {
    int calls = 0;
    CallbackList<> list;
    // The handler clears the list while it is running, so the snapshot has to keep both this
    // function and the next one alive until the round is over.
    list.Add([&] { ++calls; list.Clear(); });
    list.Add([&] { ++calls; });
    list.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(list.HasSubscribers());
}

// Several threads add and remove thousands of handlers while another invokes.
// Every handler carries a unique id; at the end each surviving id must be
// present exactly once and every removed id must be gone.
TEST(CallbackListTest, ConcurrentAddRemoveAndInvokeLoseAndDuplicateNothing) {
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 2000;
    // Handlers write into a vector passed by the caller, so the invoking thread and the final
    // check each collect into their own vector and need no lock.
    CallbackList<std::vector<int>&> list;
    std::atomic<bool> done{false};
    std::atomic<long> invokeCalls{0};
    std::atomic<int> failedRemoves{0};

    std::thread invoker([&] {
        std::vector<int> seen;
        while (!done.load()) {
            seen.clear();
            list.Invoke(seen);
            invokeCalls += static_cast<long>(seen.size());
        }
    });

    std::vector<std::vector<int>> kept(THREADS);
    std::vector<std::thread> workers;
    for (int t = 0; t < THREADS; ++t) {
        workers.emplace_back([&, t] {
            std::vector<std::pair<int, CallbackList<std::vector<int>&>::Token>> mine;
            for (int i = 0; i < PER_THREAD; ++i) {
                // Each thread has its own id range, for example 2000 to 3999 for thread 1, so an
                // id is unique and also tells which thread added it.
                const int id = t * PER_THREAD + i;
                mine.emplace_back(id, list.Add([id](std::vector<int>& out) { out.push_back(id); }));
                // Remove every other handler shortly after adding it.
                if (i % 2 == 1) {
                    // At odd i the entry before the last is the one added at i - 1. For thread 0,
                    // id 1 is added and id 0 removed, then id 3 is added and id 2 removed, so the
                    // odd ids survive.
                    if (!list.Remove(mine[mine.size() - 2].second)) ++failedRemoves;
                    mine.erase(mine.end() - 2);
                }
            }
            // Each thread writes only to its own element of kept, which was sized before the
            // threads started, so no lock is needed.
            for (auto& [id, token] : mine) kept[t].push_back(id);
        });
    }
    for (auto& w : workers) w.join();
    // The flag is set only after the workers have joined, so the invoker can keep calling for as
    // long as the list is changing.
    done = true;
    invoker.join();

    EXPECT_EQ(failedRemoves.load(), 0);
    // 4 threads * 2000 handlers, half of them removed, leaves 4000.
    const size_t expected = THREADS * PER_THREAD / 2;
    EXPECT_EQ(list.Count(), expected);

    std::vector<int> seen;
    list.Invoke(seen);
    // Multisets ignore the order, which depends on how the threads interleave, but keep
    // duplicates, so a handler called twice makes the comparison fail.
    std::multiset<int> seenSet(seen.begin(), seen.end());
    std::multiset<int> keptSet;
    for (auto& k : kept) keptSet.insert(k.begin(), k.end());
    EXPECT_EQ(seen.size(), expected);
    EXPECT_EQ(seenSet, keptSet);

    // Per thread, subscriptions keep their order.
    for (int t = 0; t < THREADS; ++t) {
        std::vector<int> order;
        for (int id : seen)
            if (id / PER_THREAD == t) order.push_back(id);
        // A thread adds its ids in rising order, so its own ids must come out sorted even though
        // those of other threads lie between them.
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "thread " << t;
    }
}
