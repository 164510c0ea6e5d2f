#pragma once
// Small states and conditions that write what the machine does with them
// into one shared journal, so tests can assert call order.

#include <memory>
#include <string>
#include <vector>

#include "game/ai/fsm/FSMState.h"
#include "game/ai/fsm/IFSMTransitionCondition.h"

namespace fsm_test {

using Journal = std::vector<std::string>;

// A condition whose answer the test sets; counts and journals each check.
class FlagCondition : public IFSMTransitionCondition {
public:
    FlagCondition(bool value, Journal* journal = nullptr, std::string name = "")
        : value(value), m_Journal(journal), m_Name(std::move(name)) {}
    bool CheckCondition() override {
        ++checks;
        if (m_Journal) m_Journal->push_back(m_Name + ".check");
        return value;
    }

    bool value;
    int checks = 0;

private:
    Journal* m_Journal;
    std::string m_Name;
};

class RecordingState : public FSMState {
public:
    RecordingState(std::string name, Journal* journal) : m_Name(std::move(name)), m_Journal(journal) {}
    void OnEnter() override { Write("enter"); }
    void OnUpdate() override { Write("update"); }
    void OnExit() override { Write("exit"); }
    const std::string& Name() const { return m_Name; }

private:
    void Write(const char* what) { m_Journal->push_back(m_Name + "." + what); }
    std::string m_Name;
    Journal* m_Journal;
};

// A state with nothing of its own, for building tests.
class PlainState : public FSMState {};

inline std::shared_ptr<FlagCondition> Flag(bool value, Journal* journal = nullptr, std::string name = "") {
    return std::make_shared<FlagCondition>(value, journal, std::move(name));
}

} // namespace fsm_test
