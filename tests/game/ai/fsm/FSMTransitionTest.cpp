// Transitions and the state base: condition lists, short-circuit checks,
// priority of transitions and the building refusals with their messages.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ai/fsm/FSMDefaultTransitionCondition.h"
#include "game/ai/fsm/FSMTransition.h"
#include "tests/game/ai/fsm/FSMTestKit.h"

using namespace fsm_test;
using Strings = std::vector<std::string>;

namespace {
// Living in an unnamed namespace gives this class a qualified type name, which the text form must
// strip. Its answer plays no part.
class NamedCondition : public IFSMTransitionCondition {
public:
    bool CheckCondition() override { return false; }
};
namespace inner {
// One namespace deeper, so that more than one qualifier has to be removed.
class NestedState : public FSMState {};
} // namespace inner
} // namespace

TEST(FSMTextForm, ClassNamesWithoutQualifiers) {
    PlainState plain;
    inner::NestedState nested;
    NamedCondition condition;
    // The constructor accepts an empty condition list, which AddTransition on a state refuses.
    FSMTransition transition(&plain, {});
    EXPECT_EQ(plain.ToString(), "PlainState");
    EXPECT_EQ(nested.ToString(), "NestedState");
    EXPECT_EQ(condition.ToString(), "NamedCondition");
    EXPECT_EQ(FSMDefaultTransitionCondition().ToString(), "FSMDefaultTransitionCondition");
    EXPECT_EQ(transition.ToString(), "FSMTransition");
}

TEST(FSMTransition, DuplicateInConstructionArrayIsKeptOnceAndReportedOnce) {
    // The transition receives a plain pointer to a state on the stack, so it does not own its next
    // state; the state has to outlive any use of that pointer.
    PlainState next;
    auto c = Flag(true);
    // Capturing starts before construction because the constructor itself reports the duplicate.
    engine::LogCapture cap;
    FSMTransition t(&next, {c, c});
    ASSERT_EQ(t.FSMTransitionConditionList().size(), 1u);
    EXPECT_EQ(t.FSMTransitionConditionList()[0], c);
    EXPECT_EQ(cap.Errors(), Strings{"The fsmTransition : FSMTransition aleady have the fSMTransitionCondition : "
                                    "FlagCondition"});
    EXPECT_EQ(t.GetNextFSMState(), &next);
}

TEST(FSMTransition, AddAndRemoveConditionsByIdentity) {
    PlainState next;
    // All three answer true, so nothing but object identity can tell them apart.
    auto a = Flag(true), b = Flag(true), stranger = Flag(true);
    FSMTransition t(&next, {a});
    engine::LogCapture cap;
    t.AddFSMTransitionCondition(b);
    t.AddFSMTransitionCondition(a);       // same object: refused
    t.AddFSMTransitionCondition(Flag(true)); // equal but another object: kept
    t.RemoveFSMTransitionCondition(stranger);
    t.RemoveFSMTransitionCondition(nullptr);
    t.AddFSMTransitionCondition(nullptr);
    // What remains is a, b and the unnamed flag; the two refused additions and the two failed
    // removals leave the list alone.
    EXPECT_EQ(t.FSMTransitionConditionList().size(), 3u);
    // The messages follow the order of the calls: the repeated a, the unknown condition, the null
    // removal and the null addition.
    EXPECT_EQ(cap.Errors(),
              (Strings{"The fsmTransition : FSMTransition aleady have the fSMTransitionCondition : FlagCondition",
                       "The fsmTransition : FSMTransition do not have the fSMTransitionCondition : FlagCondition",
                       "The fsmTransition : FSMTransition do not have the fSMTransitionCondition : null",
                       "The fsmTransition : FSMTransition can not have a null fSMTransitionCondition"}));
    t.RemoveFSMTransitionCondition(a);
    // Removing the first entry moves b to the front, so the remaining conditions keep their order,
    // which is also the order of checking.
    EXPECT_EQ(t.FSMTransitionConditionList()[0], b);
}

TEST(FSMTransition, ChecksInOrderAndStopsAtFirstFalse) {
    struct Case {
        std::vector<bool> values;
        bool result;
        std::vector<int> checks; // how often each condition was evaluated
    };
    const Case cases[] = {
        {{true, true, true}, true, {1, 1, 1}},
        {{true, false, true}, false, {1, 1, 0}},
        {{false, true, true}, false, {1, 0, 0}},
        {{true, true, false}, false, {1, 1, 1}},
    };
    PlainState next;
    for (const Case& c : cases) {
        FSMTransitionConditionArray array;
        // The flags are also held by their concrete type, because the check counters are not part
        // of the condition interface.
        std::vector<std::shared_ptr<FlagCondition>> flags;
        for (bool v : c.values) flags.push_back(Flag(v)), array.push_back(flags.back());
        FSMTransition t(&next, array);
        EXPECT_EQ(t.CheckTransitionList(), c.result);
        // For true, false, true the counts are 1, 1, 0: the second condition settles the result
        // and the third is never asked.
        for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i]->checks, c.checks[i]) << "condition " << i;
    }
}

TEST(FSMTransition, WithAllConditionsRemovedAlwaysHolds) {
    PlainState from, next;
    auto c = Flag(false);
    auto t = from.AddTransition(&next, {c});
    ASSERT_TRUE(t);
    // While its only condition is false the transition blocks, which makes the change after the
    // removal visible.
    EXPECT_FALSE(from.OnCheckTransition());
    // This leaves an empty list, in which no condition can fail. Removing the last condition
    // therefore turns a blocked transition into one that holds at each check, not into one that is
    // disabled.
    t->RemoveFSMTransitionCondition(c);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(from.OnCheckTransition());
    EXPECT_EQ(from.GetToNextFSMState(), &next);
}

TEST(FSMState, AddTransitionRefusals) {
    struct Case {
        const char* name;
        bool withNext;
        FSMTransitionConditionArray array;
        const char* message;
    };
    const Case cases[] = {
        {"no next state", false, {Flag(true)}, "nextFSMState can not be null"},
        {"empty array", true, {}, "FSMTransitionConditionArray can not be null or Empty"},
        {"null element", true, {Flag(true), nullptr},
         "FSMTransitionConditionArray can not contain a null fSMTransitionCondition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainState from, next;
        // A valid transition is added first, so the test can show that a refused one leaves the
        // existing list untouched.
        auto existing = from.AddTransition(&next, {Flag(true)});
        engine::LogCapture cap;
        // A null element rejects the whole array, even though the valid flag beside it could have
        // stood alone. The caller learns of a refusal through the null result as well as the log.
        EXPECT_EQ(from.AddTransition(c.withNext ? &next : nullptr, c.array), nullptr);
        EXPECT_EQ(cap.Errors(), Strings{c.message});
        ASSERT_EQ(from.FSMTransitionList().size(), 1u);
        EXPECT_EQ(from.FSMTransitionList()[0], existing);
    }
}

TEST(FSMState, ArrayIsCopiedAndConditionsShared) {
    PlainState from, a, b;
    auto shared = Flag(false);
    FSMTransitionConditionArray array{shared};
    auto toA = from.AddTransition(&a, array);
    array.clear(); // the caller may drop or reuse its array
    auto toB = from.AddTransition(&b, {shared});
    ASSERT_EQ(toA->FSMTransitionConditionList().size(), 1u);
    // Both transitions hold the same object, so a change to its value reaches both of them.
    EXPECT_EQ(toA->FSMTransitionConditionList()[0], toB->FSMTransitionConditionList()[0]);
    EXPECT_FALSE(from.OnCheckTransition());
    shared->value = true; // one object answers for both transitions
    EXPECT_TRUE(toB->CheckTransitionList());
    EXPECT_TRUE(from.OnCheckTransition());
    // Both transitions hold by now, and the one added first decides.
    EXPECT_EQ(from.GetToNextFSMState(), &a);
}

TEST(FSMState, FirstAddedTransitionThatHoldsWinsAndLaterOnesAreNotEvaluated) {
    PlainState from, a, b, c;
    auto no = Flag(false), first = Flag(true), second = Flag(true);
    from.AddTransition(&a, {no});
    from.AddTransition(&b, {first});
    from.AddTransition(&c, {second});
    from.AddTransition(&c, {second}); // same next state twice is allowed
    EXPECT_EQ(from.FSMTransitionList().size(), 4u);
    EXPECT_TRUE(from.OnCheckTransition());
    EXPECT_EQ(from.GetToNextFSMState(), &b);
    // The failing transition is still evaluated once, since the search runs in the order of
    // adding.
    EXPECT_EQ(no->checks, 1);
    // The search ends at b, so conditions of later transitions see no call. A condition that
    // counts or changes something when checked must not rely on being asked each time.
    EXPECT_EQ(second->checks, 0);
}

TEST(FSMState, FailedCheckKeepsThePreviousChoice) {
    PlainState from, a;
    auto c = Flag(true);
    // Before any check has succeeded there is no choice at all.
    EXPECT_EQ(from.GetToNextFSMState(), nullptr);
    from.AddTransition(&a, {c});
    EXPECT_TRUE(from.OnCheckTransition());
    c->value = false;
    EXPECT_FALSE(from.OnCheckTransition());
    // The old choice survives a failed check, so callers must go by the result of
    // OnCheckTransition and not by whether this pointer is set.
    EXPECT_EQ(from.GetToNextFSMState(), &a);
}

TEST(FSMState, DeleteTransition) {
    PlainState from, other, next;
    // Both transitions lead to the same state under equal conditions, so deleting the right one
    // depends on identity.
    auto t1 = from.AddTransition(&next, {Flag(true)});
    auto t2 = from.AddTransition(&next, {Flag(true)});
    auto foreign = other.AddTransition(&next, {Flag(true)});
    engine::LogCapture cap;
    from.DeleteTransition(nullptr);
    from.DeleteTransition(foreign);
    from.DeleteTransition(t1);
    from.DeleteTransition(t1);
    // Four calls give three errors: null, the transition of another state, and the second deletion
    // of t1. The first deletion of t1 succeeds silently.
    EXPECT_EQ(cap.Errors(), (Strings{"FSMTransition can not be null",
                                     "PlainState do not have the fSMTransition : FSMTransition",
                                     "PlainState do not have the fSMTransition : FSMTransition"}));
    EXPECT_EQ(from.FSMTransitionList(), FSMState::TransitionList{t2});
}

TEST(FSMState, ReplacedTransitionListDropsNullEntries) {
    PlainState from, a, b;
    // This transition is built outside any state, so it enters the state only through the replaced
    // list.
    auto t = std::make_shared<FSMTransition>(&b, FSMTransitionConditionArray{Flag(true)});
    engine::LogCapture cap;
    // Here a null entry is reported and skipped while the rest is kept, unlike a null condition in
    // AddTransition, which refuses everything.
    from.SetFSMTransitionList({nullptr, t});
    EXPECT_EQ(cap.Errors(), Strings{"FSMTransition can not be null"});
    EXPECT_EQ(from.FSMTransitionList(), FSMState::TransitionList{t});
    // A transition installed this way takes part in checks just like one made by AddTransition.
    EXPECT_TRUE(from.OnCheckTransition());
    EXPECT_EQ(from.GetToNextFSMState(), &b);
}
