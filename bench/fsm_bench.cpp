// Per-frame cost of the AI fighters' state machines: machines shaped like
// the hard-mode fighter (six states, pairwise transitions and three
// fan-outs) whose conditions read a few flags, updated once each.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/ai/fsm/FiniteStateMachine.h"

namespace {

// The whole input of the state machines. All of them read one instance through a pointer, so it
// has to outlive them.
struct Flags {
    bool target = false, inRange = false, threat = false, danger = false, dead = false;
};

// The pointer to member lets this one class test any flag for either value, and it reads the flag
// afresh at each check.
class FlagTest : public IFSMTransitionCondition {
public:
    FlagTest(const Flags* f, bool Flags::*flag, bool want) : m_F(f), m_Flag(flag), m_Want(want) {}
    bool CheckCondition() override { return (m_F->*m_Flag) == m_Want; }

private:
    const Flags* m_F;
    bool Flags::*m_Flag;
    bool m_Want;
};

// A state with next to no work of its own, so the timing shows the machine's overhead.
// DoNotOptimize keeps the increment from being removed.
class Busy : public FSMState {
public:
    void OnUpdate() override { benchmark::DoNotOptimize(++m_Frames); }

private:
    int m_Frames = 0;
};

// Builds one machine that is ready to update: states are added first, then the transitions that
// refer to them, then the default and end states, and OnInitialize comes last.
std::unique_ptr<FiniteStateMachine> BuildFighterLike(const Flags* f) {
    auto m = std::make_unique<FiniteStateMachine>();
    auto patrol = std::make_shared<Busy>(), chase = std::make_shared<Busy>(), attack = std::make_shared<Busy>(),
         evade = std::make_shared<Busy>(), avoid = std::make_shared<Busy>(), die = std::make_shared<Busy>();
    for (auto& s : {patrol, chase, attack, evade, avoid, die}) m->AddState(s);
    // Makes a new condition object at each call, so transitions share the flags but not the
    // conditions.
    auto cond = [f](bool Flags::*flag, bool want) { return std::make_shared<FlagTest>(f, flag, want); };
    // This transition and the next test opposite values of inRange, so their condition sets cannot
    // both hold.
    m->CreateFSMStateToAnotherFSMStateTransition(patrol, chase, {cond(&Flags::target, true), cond(&Flags::inRange, false)});
    m->CreateFSMStateToAnotherFSMStateTransition(patrol, attack, {cond(&Flags::target, true), cond(&Flags::inRange, true)});
    m->CreateFSMStateToAnotherFSMStateTransition(chase, attack, {cond(&Flags::inRange, true)});
    m->CreateFSMStateToAnotherFSMStateTransition(chase, patrol, {cond(&Flags::target, false)});
    m->CreateFSMStateToAnotherFSMStateTransition(attack, chase, {cond(&Flags::inRange, false)});
    m->CreateFSMStateToAnotherFSMStateTransition(attack, patrol, {cond(&Flags::target, false)});
    m->CreateFSMStateToAnotherFSMStateTransition(avoid, patrol, {cond(&Flags::danger, false)});
    m->CreateAnyFSMStateToFSMStateTransition(avoid, {die}, {cond(&Flags::danger, true)});
    m->CreateFSMStateToAnotherFSMStateTransition(evade, patrol, {cond(&Flags::threat, false)});
    m->CreateAnyFSMStateToFSMStateTransition(evade, {avoid, die}, {cond(&Flags::threat, true)});
    m->CreateAnyFSMStateToFSMStateTransition(die, {cond(&Flags::dead, true)});
    m->SetDefaultState(patrol);
    m->SetEndState(die, {cond(&Flags::dead, false)});
    m->OnInitialize();
    return m;
}

// N machines, one update each per iteration; the flags change every 16
// frames so transitions fire as well as fail.
void BM_FighterMachinesUpdate(benchmark::State& state) {
    // Declared before the machines and therefore destroyed after them. dead is left false
    // throughout, so the condition for entering die does not come true.
    Flags flags;
    std::vector<std::unique_ptr<FiniteStateMachine>> machines;
    for (int i = 0; i < state.range(0); ++i) machines.push_back(BuildFighterLike(&flags));
    unsigned frame = 0;
    for (auto _ : state) {
        ++frame;
        // Frame 16 is phase 1, with target set and inRange clear; frame 48 is phase 3, with both
        // set. threat comes up in phases divisible by 5, first at frame 80, and danger in those
        // divisible by 7, first at frame 112.
        if ((frame & 15) == 0) {
            unsigned phase = frame >> 4;
            flags.target = phase & 1;
            flags.inRange = phase & 2;
            flags.threat = (phase % 5) == 0;
            flags.danger = (phase % 7) == 0;
        }
        for (auto& m : machines) m->OnUpdate();
    }
    // One item is one machine updated once, which makes the rates for 1, 100 and 1000 machines
    // directly comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FighterMachinesUpdate)->Arg(1)->Arg(100)->Arg(1000);

} // namespace
