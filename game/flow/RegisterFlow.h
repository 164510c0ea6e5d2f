#pragma once
// Registers the mission-flow component types for scene files and template
// copies, with the operations scene events and set-up tools may call.
// Idempotent; called once at start-up (and by tests).

void RegisterFlowTypes();
