/*
 * Builds the list of one faction's spawners at start, then polls it each update until no live
 * spawner has rounds left. The list is not refreshed, so a spawner added later goes unwatched.
 */
#include "game/ai/spawner/AIFighterSpawnerCounter.h"

#include "engine/core/Scene.h"

using engine::Field;

void AIFighterSpawnerCounter::Fields(engine::FieldVisitor& v) {
    Field(v, "faction", faction);
    Field(v, "allSpawnerRoundIsEndEvent", allSpawnerRoundIsEndEvent);
}

void AIFighterSpawnerCounter::TraceFields(engine::FieldVisitor& v) {
    int32_t destroyed = DestroyedFighterNum();
    Field(v, "destroyed", destroyed);
    Field(v, "allEnded", m_AllSpawnerRoundIsEndEventLock);
}

int32_t AIFighterSpawnerCounter::DestroyedFighterNum() const {
    int32_t n = 0;
    for (const AIFighterSpawner* s : m_SpawnerList)
        if (engine::Alive(s)) n += s->DestroyedFighterNum();
    return n;
}

void AIFighterSpawnerCounter::Start() {
    m_SpawnerList.clear();
    std::vector<AIFighterSpawner*> all;
    GetScene()->FindComponents(all);
    for (AIFighterSpawner* s : all)
        if (s->faction == faction) m_SpawnerList.push_back(s);
}

void AIFighterSpawnerCounter::Update() {
    if (m_AllSpawnerRoundIsEndEventLock) return;
    // A destroyed spawner counts as finished, and an empty list passes straight through, so a side
    // without spawners raises the event on the first update.
    for (const AIFighterSpawner* s : m_SpawnerList)
        if (engine::Alive(s) && !s->IsEnd()) return;
    m_AllSpawnerRoundIsEndEventLock = true;
    allSpawnerRoundIsEndEvent.Invoke();
}
