#pragma once
// The aircraft catalogue as data: every type's design parameters in
// assets/AeroDuel/Data/AircraftCatalog.json, beside the AI types' tuning,
// so that a designer changes a silhouette or a livery without touching
// code. A row names its type and lists the parameters that differ from a
// plain JetDesign; colours are "#RRGGBB" or [r, g, b(, a)] in 0..1.
//
// Reading never throws: a file that cannot be read gives one error and no
// types; a row with a bad value is reported (file, row, parameter, reason)
// and left out, the other rows load.

#include <string>
#include <vector>

#include "game/content/aircraft/JetDesign.h"

namespace content {

inline constexpr const char* AIRCRAFT_CATALOG_ASSET = "Assets/AeroDuel/Data/AircraftCatalog";

struct CatalogLoad {
    std::vector<JetDesign> designs;
    std::vector<std::string> errors; // one line per problem, naming where it is
};

// Parses a catalogue; `where` names it in messages.
CatalogLoad ReadAircraftCatalog(const std::string& text, const std::string& where);
// Reads the catalogue file of the assets folder.
CatalogLoad LoadAircraftCatalogFile();

// The catalogue text of `designs`, in their order (tools and tests).
std::string WriteAircraftCatalog(const std::vector<JetDesign>& designs);

} // namespace content
