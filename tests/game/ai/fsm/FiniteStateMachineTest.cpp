// The machine: building refusals and their messages, fan-outs, the entry
// and exit pseudo-states, update order, one transition per update,
// restarts, and states kept alive after they are unregistered.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "game/ai/fsm/FiniteStateMachine.h"
#include "tests/game/ai/fsm/FSMTestKit.h"

using namespace fsm_test;
using Strings = std::vector<std::string>;

namespace {

// A machine with three recording states A, B, C registered in that order.
struct MachineFixture : ::testing::Test {
    // The states are given a raw pointer to this journal. It is declared first and so destroyed
    // last, after the machine and the states that write to it.
    Journal journal;
    FiniteStateMachine fsm;
    std::shared_ptr<RecordingState> a = std::make_shared<RecordingState>("A", &journal);
    std::shared_ptr<RecordingState> b = std::make_shared<RecordingState>("B", &journal);
    std::shared_ptr<RecordingState> c = std::make_shared<RecordingState>("C", &journal);

    MachineFixture() {
        fsm.AddState(a);
        fsm.AddState(b);
        fsm.AddState(c);
    }
    // Next states of a state's transitions, in priority order.
    static std::vector<FSMState*> Targets(const FSMState& s) {
        std::vector<FSMState*> out;
        for (const auto& t : s.FSMTransitionList()) out.push_back(t->GetNextFSMState());
        return out;
    }
    Journal Update() {
        // Clearing first leaves just the entries of this one update, so a test can state exactly
        // what a single step did. Entries from an earlier call or a restart are lost.
        journal.clear();
        fsm.OnUpdate();
        return journal;
    }
};

} // namespace

// Every case runs against the same machine, with a as the default and one transition from a to b.
// A refusal that changed something would therefore also upset the cases after it.
TEST_F(MachineFixture, BuildingRefusalsLogTheirMessagesAndChangeNothing) {
    auto stranger = std::make_shared<PlainState>();
    // It belongs to a, which makes it a foreign transition when the table asks b to delete it. It
    // must still be in a's list after every case.
    auto t = fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(true)});
    ASSERT_TRUE(t);
    fsm.SetDefaultState(a);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // The lambdas capture by reference, so the table is usable only while the locals above live.
    // Messages name a state by its type, which is why a shows up as RecordingState and not as A.
    // Where both ends are wrong the source is reported: from a stranger to null names the
    // stranger, not the null target.
    const std::vector<Case> cases = {
        {"add null", [&] { fsm.AddState(nullptr); }, "the fsmState can not be null"},
        {"add twice", [&] { fsm.AddState(a); }, "The finite state machine already have the state:RecordingState"},
        {"delete null", [&] { fsm.DeleteState(nullptr); }, "the fsmState can not be null"},
        {"delete stranger", [&] { fsm.DeleteState(stranger); }, "The finite state machine do not have the state:PlainState"},
        {"default null", [&] { fsm.SetDefaultState(nullptr); }, "the fsmState can not be null"},
        {"default stranger", [&] { fsm.SetDefaultState(stranger); }, "The PlainState is not exist"},
        {"end null", [&] { fsm.SetEndState(nullptr, {Flag(true)}); }, "the fsmState can not be null"},
        {"end stranger", [&] { fsm.SetEndState(stranger, {Flag(true)}); }, "The PlainState is not exist"},
        {"create from stranger to stranger",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(stranger, stranger, {Flag(true)})); },
         "The fsmState:PlainState is not exist"},
        {"create from stranger to null",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(stranger, nullptr, {Flag(true)})); },
         "The fsmState:PlainState is not exist"},
        {"create to stranger",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(a, stranger, {Flag(true)})); },
         "The nextFSMState:PlainState is not exist"},
        {"create with empty array",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(a, c, {})); },
         "FSMTransitionConditionArray can not be null or Empty"},
        {"create from null",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(nullptr, c, {Flag(true)})); },
         "the fsmState can not be null"},
        {"create to null",
         [&] { EXPECT_FALSE(fsm.CreateFSMStateToAnotherFSMStateTransition(a, nullptr, {Flag(true)})); },
         "nextFSMState can not be null"},
        {"delete transition of stranger", [&] { fsm.DeleteFSMStateToAnotherFSMStateTransition(stranger, t); },
         "The fsmState:PlainState is not exist"},
        {"delete null transition", [&] { fsm.DeleteFSMStateToAnotherFSMStateTransition(a, nullptr); },
         "FSMTransition can not be null"},
        {"delete foreign transition", [&] { fsm.DeleteFSMStateToAnotherFSMStateTransition(b, t); },
         "RecordingState do not have the fSMTransition : FSMTransition"},
        {"fan-out to stranger", [&] { fsm.CreateAnyFSMStateToFSMStateTransition(stranger, {Flag(true)}); },
         "The nextFSMState:PlainState is not exist"},
        {"fan-out with exclusions to stranger",
         [&] { fsm.CreateAnyFSMStateToFSMStateTransition(stranger, {a}, {Flag(true)}); },
         "The nextFSMState:PlainState is not exist"},
        {"fan-out to null", [&] { fsm.CreateAnyFSMStateToFSMStateTransition(nullptr, {Flag(true)}); },
         "nextFSMState can not be null"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::LogCapture cap;
        k.call();
        EXPECT_EQ(cap.Errors(), Strings{k.message});
        EXPECT_EQ(fsm.FSMStateList(), (FiniteStateMachine::StateList{a, b, c}));
        EXPECT_EQ(fsm.DefaultFSMState(), a.get());
        EXPECT_EQ(fsm.EndFSMState(), nullptr);
        EXPECT_EQ(Targets(*a), std::vector<FSMState*>{b.get()});
        EXPECT_TRUE(b->FSMTransitionList().empty());
        EXPECT_TRUE(c->FSMTransitionList().empty());
        EXPECT_TRUE(stranger->FSMTransitionList().empty());
    }
}

// OnInitialize only places the machine in the entry; the first OnUpdate follows the entry's
// transition, then enters and updates the default in the same call. Using b shows that the default
// is the chosen state, not the first registered one.
TEST_F(MachineFixture, FirstUpdateEntersTheDefaultStateAndUpdatesIt) {
    fsm.SetDefaultState(b);
    fsm.OnInitialize();
    EXPECT_EQ(fsm.CurrentFSMState(), fsm.Entry());
    EXPECT_EQ(fsm.OutputCurrentStateName(), "FSMEntry");
    // Elements 3 and 4 are compared with themselves, so this line fixes the length of five and the
    // first three places. The two lines below identify the additions as the entry and the exit, in
    // that order.
    EXPECT_EQ(fsm.FSMStateList(), (FiniteStateMachine::StateList{a, b, c, fsm.FSMStateList()[3], fsm.FSMStateList()[4]}));
    EXPECT_EQ(fsm.FSMStateList()[3].get(), fsm.Entry());
    EXPECT_EQ(fsm.FSMStateList()[4].get(), fsm.Exit());
    EXPECT_EQ(Update(), (Journal{"B.enter", "B.update"}));
    EXPECT_EQ(fsm.CurrentFSMState(), b.get());
    EXPECT_EQ(fsm.OutputCurrentStateName(), "RecordingState");
    EXPECT_EQ(Update(), Journal{"B.update"});
}

TEST_F(MachineFixture, TransitionCheckComesBeforeTheUpdateAndEntryAndExitRunOnce) {
    // The condition gets the journal and a label, so it adds AtoB.check when it is asked. The
    // update that enters A has no such entry: A's transitions are first looked at in the one
    // after.
    auto go = Flag(false, &journal, "AtoB");
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {go});
    fsm.SetDefaultState(a);
    fsm.OnInitialize();
    EXPECT_EQ(Update(), (Journal{"A.enter", "A.update"}));
    EXPECT_EQ(Update(), (Journal{"AtoB.check", "A.update"}));
    // Changing the held object is enough to open the transition, since it is asked anew while A is
    // current. A gets no further update: its exit, B's entry and B's first update follow the check
    // directly.
    go->value = true;
    EXPECT_EQ(Update(), (Journal{"AtoB.check", "A.exit", "B.enter", "B.update"}));
    EXPECT_EQ(Update(), Journal{"B.update"}); // B has no transitions: no more enter or exit
    EXPECT_EQ(Update(), Journal{"B.update"});
}

TEST_F(MachineFixture, AtMostOneTransitionPerUpdate) {
    // A -> B -> C, every condition already true: one step per update.
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(true)});
    // If the machine went on as long as conditions held, one update would run from A through to C.
    // Instead the second update ends in B and the third in C, and each state is updated on the
    // way.
    fsm.CreateFSMStateToAnotherFSMStateTransition(b, c, {Flag(true)});
    fsm.SetDefaultState(a);
    fsm.OnInitialize();
    EXPECT_EQ(Update(), (Journal{"A.enter", "A.update"})); // entry -> A only
    EXPECT_EQ(Update(), (Journal{"A.exit", "B.enter", "B.update"}));
    EXPECT_EQ(fsm.CurrentFSMState(), b.get());
    EXPECT_EQ(Update(), (Journal{"B.exit", "C.enter", "C.update"}));
}

TEST_F(MachineFixture, RestartSkipsOnExitAndEntersTheDefaultAgain) {
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(true)});
    fsm.SetDefaultState(a);
    fsm.OnInitialize();
    Update();
    Update();
    ASSERT_EQ(fsm.CurrentFSMState(), b.get());
    // From a state other than the default, then from the default itself.
    for (FSMState* from : {static_cast<FSMState*>(b.get()), static_cast<FSMState*>(a.get())}) {
        // The passes depend on each other: the update at the end of the first one enters A, which
        // is the starting state the second one expects.
        ASSERT_EQ(fsm.CurrentFSMState(), from);
        // Cleared here because Update clears as well, and would wipe an OnExit entry made by the
        // restart before it could be seen.
        journal.clear();
        fsm.OnRestart();
        EXPECT_TRUE(journal.empty()); // no OnExit of the state left behind
        EXPECT_EQ(fsm.CurrentFSMState(), fsm.Entry());
        // A's condition for going to B holds, yet A is the state that gets updated, because the
        // way from the entry to A used up the one transition.
        EXPECT_EQ(Update(), (Journal{"A.enter", "A.update"}));
    }
}

TEST_F(MachineFixture, EndStateLeadsToTheExitWhereUpdatesDoNothing) {
    auto end = Flag(false);
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(true)});
    fsm.SetDefaultState(a);
    // SetEndState both marks b and gives it a transition to the exit, guarded by the passed
    // conditions. The link is there before OnInitialize adds the exit to the state list.
    fsm.SetEndState(b, {end});
    EXPECT_EQ(fsm.EndFSMState(), b.get());
    EXPECT_EQ(Targets(*b), std::vector<FSMState*>{fsm.Exit()});
    fsm.OnInitialize();
    Update();
    Update();
    end->value = true;
    // B gets no update in the step that leaves it, and arriving in the exit writes nothing, so
    // B.exit stands alone.
    EXPECT_EQ(Update(), Journal{"B.exit"});
    EXPECT_EQ(fsm.CurrentFSMState(), fsm.Exit());
    EXPECT_EQ(fsm.OutputCurrentStateName(), "FSMExit");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Update().empty());
    fsm.OnRestart();
    EXPECT_EQ(Update(), (Journal{"A.enter", "A.update"}));
}

TEST_F(MachineFixture, EndStateWithEmptyArrayIsSetButGetsNoExitTransition) {
    engine::LogCapture cap;
    // The call takes partial effect: c becomes the end state, but with the empty array refused it
    // has no way to the exit.
    fsm.SetEndState(c, {});
    EXPECT_EQ(cap.Errors(), Strings{"FSMTransitionConditionArray can not be null or Empty"});
    EXPECT_EQ(fsm.EndFSMState(), c.get());
    EXPECT_TRUE(c->FSMTransitionList().empty());
}

TEST_F(MachineFixture, WithoutDefaultStateTheMachineStaysInTheEntry) {
    auto stranger = std::make_shared<PlainState>();
    engine::LogCapture cap;
    // The refused default leaves the machine without one. OnInitialize then tries to link the
    // entry to that missing state, which gives the second message, about null.
    fsm.SetDefaultState(stranger);
    fsm.OnInitialize();
    EXPECT_EQ(cap.Errors(), (Strings{"The PlainState is not exist", "nextFSMState can not be null"}));
    EXPECT_EQ(fsm.DefaultFSMState(), nullptr);
    EXPECT_TRUE(fsm.Entry()->FSMTransitionList().empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Update().empty());
    EXPECT_EQ(fsm.CurrentFSMState(), fsm.Entry());
}

TEST_F(MachineFixture, UnregisteredDefaultKeepsThePreviousDefault) {
    fsm.SetDefaultState(c);
    fsm.SetDefaultState(std::make_shared<PlainState>());
    EXPECT_EQ(fsm.DefaultFSMState(), c.get());
}

// A fan-out appends one transition to each receiving state. List order is priority, so a's earlier
// transition to b is tried before the one to c.
TEST_F(MachineFixture, FanOutGoesToRegisteredStatesInOrderAfterTheirOwnTransitions) {
    auto late = std::make_shared<RecordingState>("Late", &journal);
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(false)});
    auto shared = Flag(false);
    fsm.CreateAnyFSMStateToFSMStateTransition(c, {shared});
    fsm.AddState(late); // registered after the fan-out: does not get it
    EXPECT_EQ(Targets(*a), (std::vector<FSMState*>{b.get(), c.get()}));
    EXPECT_EQ(Targets(*b), std::vector<FSMState*>{c.get()});
    EXPECT_TRUE(c->FSMTransitionList().empty()); // not to itself
    EXPECT_TRUE(late->FSMTransitionList().empty());
    // Every receiving transition holds the same condition object.
    EXPECT_EQ(a->FSMTransitionList()[1]->FSMTransitionConditionList(), FSMTransitionConditionArray{shared});
    EXPECT_EQ(b->FSMTransitionList()[0]->FSMTransitionConditionList(), FSMTransitionConditionArray{shared});
}

TEST_F(MachineFixture, FanOutExclusions) {
    struct Case {
        const char* name;
        std::vector<int> exclude; // indices into {a, b, c}; -1 = a state of no machine
        std::vector<bool> receives; // a, b
    };
    const Case cases[] = {
        {"none", {}, {true, true}},
        {"a", {0}, {false, true}},
        {"a and b", {0, 1}, {false, false}},
        {"the target itself and a stranger", {2, -1}, {true, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FiniteStateMachine m;
        auto s = std::vector<std::shared_ptr<FSMState>>{std::make_shared<PlainState>(), std::make_shared<PlainState>(),
                                                        std::make_shared<PlainState>()};
        for (auto& st : s) m.AddState(st);
        FiniteStateMachine::StateList exclude;
        // Minus one makes a new state that no machine knows. In the case {2, -1} neither exclusion
        // matches a possible receiver, so the first two states still get their transition, and the
        // unknown state raises no error.
        for (int i : k.exclude) exclude.push_back(i < 0 ? std::make_shared<PlainState>() : s[i]);
        engine::LogCapture cap;
        m.CreateAnyFSMStateToFSMStateTransition(s[2], exclude, {Flag(true)});
        EXPECT_TRUE(cap.Errors().empty());
        EXPECT_EQ(s[0]->FSMTransitionList().size(), k.receives[0] ? 1u : 0u);
        EXPECT_EQ(s[1]->FSMTransitionList().size(), k.receives[1] ? 1u : 0u);
        EXPECT_TRUE(s[2]->FSMTransitionList().empty());
    }
}

// The end state is judged at the time of each call. The fan-out to a reaches b and c; once c is
// the end state, the one to b reaches only a. The transition c already had stays, ahead of the
// later one to the exit.
TEST_F(MachineFixture, FanOutSkipsTheEndStateOnlyOnceItIsSet) {
    fsm.CreateAnyFSMStateToFSMStateTransition(a, {Flag(true)}); // before: c receives
    fsm.SetEndState(c, {Flag(false)});
    fsm.CreateAnyFSMStateToFSMStateTransition(b, {Flag(true)}); // after: c skipped
    EXPECT_EQ(Targets(*c), (std::vector<FSMState*>{a.get(), fsm.Exit()}));
    EXPECT_EQ(Targets(*a), std::vector<FSMState*>{b.get()});
    EXPECT_EQ(Targets(*b), std::vector<FSMState*>{a.get()});
}

// Once initialised, the entry and exit are in the state list like the others, so a fan-out has to
// leave them out. A transition added to the exit could bring a finished machine back to life.
TEST_F(MachineFixture, FanOutAfterInitialisationSkipsEntryAndExit) {
    fsm.SetDefaultState(a);
    fsm.OnInitialize();
    fsm.CreateAnyFSMStateToFSMStateTransition(a, {Flag(true)});
    EXPECT_EQ(fsm.Entry()->FSMTransitionList().size(), 1u); // only its own to the default
    EXPECT_TRUE(fsm.Exit()->FSMTransitionList().empty());
}

TEST_F(MachineFixture, DeletedStateStaysSafeForTransitionsThatLeadToIt) {
    // A weak pointer observes b without keeping it alive, so it can tell whether anything else
    // still owns the state once the machine's list and the fixture have both let go.
    std::weak_ptr<RecordingState> watch = b;
    fsm.CreateFSMStateToAnotherFSMStateTransition(a, b, {Flag(true)});
    fsm.SetDefaultState(a);
    fsm.DeleteState(b);
    b.reset(); // the builder drops its reference as well
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(fsm.FSMStateList(), (FiniteStateMachine::StateList{a, c}));
    fsm.OnInitialize();
    Update();
    // Unregistering a state does not cut the transitions that already lead to it: B is entered and
    // updated as before.
    EXPECT_EQ(Update(), (Journal{"A.exit", "B.enter", "B.update"}));
    // Deleting it once more is refused: it is no longer registered.
    engine::LogCapture cap;
    // The fixture's own b is empty by now, so the state is fetched through the weak pointer;
    // passing b would get the refusal for null instead.
    fsm.DeleteState(watch.lock());
    EXPECT_EQ(cap.Errors(), Strings{"The finite state machine do not have the state:RecordingState"});
}

TEST(FiniteStateMachine, StatesLiveAsLongAsTheMachine) {
    std::weak_ptr<FSMState> watch;
    {
        FiniteStateMachine fsm;
        auto s = std::make_shared<PlainState>();
        watch = s;
        fsm.AddState(s);
        // A transition from s to itself is the tightest possible cycle: if a transition owned its
        // target, s would own itself and outlive the machine.
        fsm.CreateFSMStateToAnotherFSMStateTransition(s, s, {Flag(true)});
    }
    EXPECT_TRUE(watch.expired()); // no ownership cycle through transitions
}

TEST(FiniteStateMachine, UpdateBeforeInitialiseIsReportedNotFatal) {
    FiniteStateMachine fsm;
    engine::LogCapture cap;
    // There is no current state yet, so the update logs one error and the name is an empty string.
    fsm.OnUpdate();
    EXPECT_EQ(cap.Errors(), Strings{"The finite state machine has not been initialized"});
    EXPECT_EQ(fsm.CurrentFSMState(), nullptr);
    EXPECT_EQ(fsm.OutputCurrentStateName(), "");
}

TEST(FiniteStateMachine, SecondInitialiseReportsEntryAndExitAsRegistered) {
    Journal journal;
    FiniteStateMachine fsm;
    auto a = std::make_shared<RecordingState>("A", &journal);
    fsm.AddState(a);
    fsm.SetDefaultState(a);
    fsm.OnInitialize();
    engine::LogCapture cap;
    fsm.OnInitialize();
    EXPECT_EQ(cap.Errors(), (Strings{"The finite state machine already have the state:FSMEntry",
                                     "The finite state machine already have the state:FSMExit"}));
    EXPECT_EQ(fsm.FSMStateList().size(), 3u);
    // The refused second call leaves the machine usable: it is still in the entry, and the next
    // update enters A once.
    fsm.OnUpdate();
    EXPECT_EQ(journal, (Journal{"A.enter", "A.update"}));
}

namespace {
// A state whose own check claims success without choosing a next state.
class ClaimingState : public FSMState {
public:
    // Replaces the inherited check, so the machine is told to move although no next state was
    // picked.
    bool OnCheckTransition() override { return true; }
    void OnExit() override { ++exits; }
    int exits = 0;
};
} // namespace

TEST(FiniteStateMachine, CheckWithoutChosenStateKeepsTheCurrentState) {
    FiniteStateMachine fsm;
    auto s = std::make_shared<ClaimingState>();
    fsm.AddState(s);
    fsm.SetDefaultState(s);
    fsm.OnInitialize();
    // This update only enters s. The check that returns true first runs in the next one, which is
    // why the capture is opened in between.
    fsm.OnUpdate();
    engine::LogCapture cap;
    fsm.OnUpdate();
    EXPECT_EQ(cap.Errors(), Strings{"nextFSMState can not be null"});
    EXPECT_EQ(fsm.CurrentFSMState(), s.get());
    EXPECT_EQ(s->exits, 0);
}
