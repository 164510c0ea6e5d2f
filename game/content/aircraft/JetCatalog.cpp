// The game's aircraft types, read from the catalogue data file at first use
// (start-up). Sizes follow the real types' proportions loosely; what matters
// is that each family reads differently at a glance (fins, wing shape,
// canards, engines, size). The numbers live in
// assets/AeroDuel/Data/AircraftCatalog.json.

#include "engine/core/Log.h"
#include "game/content/aircraft/JetCatalogFile.h"
#include "game/content/aircraft/JetDesign.h"

namespace content {

namespace {

std::vector<JetDesign> LoadAll() {
    CatalogLoad load = LoadAircraftCatalogFile();
    for (const std::string& e : load.errors) engine::Log::Error("Aircraft catalogue: {0}", e);
    return std::move(load.designs);
}

} // namespace

const std::vector<JetDesign>& AllDesigns() {
    static const std::vector<JetDesign> designs = LoadAll();
    return designs;
}

const JetDesign* FindDesign(const std::string& name) {
    for (const auto& d : AllDesigns())
        if (d.name == name) return &d;
    return nullptr;
}

std::vector<std::string> AITypeNames(Country country) {
    std::vector<std::string> out;
    for (const auto& d : AllDesigns())
        if (!d.player && d.country == country) out.push_back(d.name);
    return out;
}

} // namespace content
