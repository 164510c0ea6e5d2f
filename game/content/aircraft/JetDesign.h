#pragma once
// The parameters of one procedural jet: enough to give each of the game's
// aircraft types its own silhouette (wing shape, fins, canards, engines,
// size) and livery. Distances in metres; the model's nose points along +z.

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace content {

enum class Country { USA = 0, Russia = 1, Europe = 2 };
enum class WingShape { Swept, Delta, Swing };
enum class IntakeStyle { Side, HalfCone, UnderWing, Chin, Dorsal };
enum class NozzleStyle { Round, Vectoring2D };

// Colour scheme: a base colour, a second (camouflage or panel) colour, the
// belly colour, and how much of the second colour shows.
struct Livery {
    engine::Color base{0.62f, 0.64f, 0.66f, 1};
    engine::Color second{0.50f, 0.52f, 0.55f, 1};
    engine::Color belly{0.72f, 0.74f, 0.76f, 1};
    engine::Color radome{0.45f, 0.46f, 0.47f, 1};
    float camo = 0.0f;        // 0 plain, 1 strong blotches of `second`
    float camoScale = 0.35f;  // blotches per metre
    int insignia = 0;         // roundel style: 0 US star, 1 red star, 2 tricolour, 3 UK, 4 Swedish, 5 German cross
};

struct JetDesign {
    std::string name;
    Country country = Country::USA;
    bool player = false;

    // Fuselage.
    float length = 16.0f;
    float width = 1.3f;       // half-width at the widest station (without intakes)
    float height = 1.0f;      // half-height
    float noseLength = 0.28f; // fraction of the length
    float noseFlat = 2.0f;    // cross-section squareness of the nose (2 round, 4 flat duckbill)
    float rearSquare = 3.0f;  // squareness of the rear fuselage

    // Cockpit.
    float canopyPos = 0.22f;  // start, fraction of the length from the nose
    float canopyLength = 0.16f;
    float canopyHeight = 0.55f;
    bool twoSeat = false;

    // Main wing.
    WingShape wing = WingShape::Swept;
    float span = 11.0f;
    float rootChord = 5.0f;
    float tipChord = 1.5f;
    float sweep = 40.0f;      // leading edge, degrees
    float wingPos = 0.45f;    // root leading edge, fraction of the length from the nose
    float wingY = 0.0f;       // -1 low wing .. 1 shoulder wing (fraction of height)
    float dihedral = -2.0f;   // degrees
    float lex = 0.0f;         // leading-edge extension length (0 none), metres
    bool slats = true;
    bool flaps = true;
    bool ailerons = true;
    float swingSweep = 20.0f; // swing wings: sweep as modelled (the pivot turns them back)

    // Canards (all-moving foreplanes).
    bool canards = false;
    float canardSpan = 4.0f;
    float canardChord = 1.5f;
    float canardPos = 0.28f;
    float canardSweep = 45.0f;

    // Fins.
    int fins = 1;
    float finHeight = 3.2f;
    float finRootChord = 3.5f;
    float finTipChord = 1.2f;
    float finSweep = 45.0f;
    float finCant = 0.0f;     // twin fins: outward lean, degrees
    float finSpacing = 2.0f;  // twin fins: distance between them
    float finPos = 0.80f;     // fin root leading edge, fraction of the length from the nose

    // Tailplanes (all-moving: the elevators).
    bool tailplanes = true;
    float tailSpan = 6.0f;
    float tailRootChord = 2.6f;
    float tailTipChord = 1.0f;
    float tailSweep = 40.0f;
    float tailDihedral = 0.0f;

    // Intakes and engines.
    IntakeStyle intake = IntakeStyle::Side;
    float intakeSize = 0.55f; // half-size of the intake mouth
    int engines = 1;
    float nozzleRadius = 0.5f;
    float engineSpacing = 1.2f; // twin engines: centre distance
    NozzleStyle nozzle = NozzleStyle::Round;

    // Weapons.
    int generalMounts = 4;  // under the wings, split evenly left/right
    int specialMounts = 0;  // in the bay when `bay`, else outboard under the wings
    bool bay = false;

    Livery livery;
};

// All types the game knows: the three player aircraft first, then the 34
// AI types grouped by country in the library's order.
const std::vector<JetDesign>& AllDesigns();
// The design by type name ("F18", "Su27", ...); null when unknown.
const JetDesign* FindDesign(const std::string& name);
// Names of the AI types of a country, in the library's order.
std::vector<std::string> AITypeNames(Country country);

} // namespace content
