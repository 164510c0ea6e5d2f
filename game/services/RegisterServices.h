#pragma once
// Registers the advert and app-service types with the engine.
void RegisterServicesTypes();
