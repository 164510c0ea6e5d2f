// The game's aircraft types as design parameters. Sizes follow the real
// types' proportions loosely; what matters is that each family reads
// differently at a glance (fins, wing shape, canards, engines, size).

#include <algorithm>

#include "game/content/MeshKit.h"
#include "game/content/aircraft/JetDesign.h"

namespace content {

namespace {

Livery UsaGrey(float shade = 1.0f) {
    Livery l;
    l.base = Shade(Hex(0x8C949C), shade);
    l.second = Shade(Hex(0x6E767E), shade);
    l.belly = Shade(Hex(0xA7AEB4), shade);
    l.radome = Shade(Hex(0x767C82), shade);
    l.camo = 0.35f;
    l.camoScale = 0.22f;
    l.insignia = 0;
    return l;
}

Livery UsaDark() {
    Livery l = UsaGrey(0.75f);
    l.camo = 0.15f;
    return l;
}

Livery UsaNavy() {
    Livery l = UsaGrey(1.08f);
    l.belly = Hex(0xD5D8DA);
    l.camo = 0.2f;
    return l;
}

Livery UsaCamo() { // the older fighters' tan and green
    Livery l;
    l.base = Hex(0x8A8360);
    l.second = Hex(0x4F5A3A);
    l.belly = Hex(0xB8BCB4);
    l.radome = Hex(0x3E3E3A);
    l.camo = 0.9f;
    l.camoScale = 0.28f;
    l.insignia = 0;
    return l;
}

Livery RussiaBlue() {
    Livery l;
    l.base = Hex(0x9DB4C8);
    l.second = Hex(0x5F7F9E);
    l.belly = Hex(0xC9D8E2);
    l.radome = Hex(0xE8ECE8);
    l.camo = 0.85f;
    l.camoScale = 0.30f;
    l.insignia = 1;
    return l;
}

Livery RussiaGrey() {
    Livery l;
    l.base = Hex(0x8E989E);
    l.second = Hex(0x5C6A72);
    l.belly = Hex(0xB8C2C8);
    l.radome = Hex(0x2F3438);
    l.camo = 0.8f;
    l.camoScale = 0.25f;
    l.insignia = 1;
    return l;
}

Livery RussiaSand() { // the strike types' sand and green
    Livery l;
    l.base = Hex(0xA99E7E);
    l.second = Hex(0x67745A);
    l.belly = Hex(0x9FB5C6);
    l.radome = Hex(0x3A3C3A);
    l.camo = 0.9f;
    l.camoScale = 0.22f;
    l.insignia = 1;
    return l;
}

Livery EuropeGrey(unsigned base, unsigned second, int insignia, float camo = 0.25f) {
    Livery l;
    l.base = Hex(base);
    l.second = Hex(second);
    l.belly = Shade(Hex(base), 1.12f);
    l.radome = Shade(Hex(base), 0.8f);
    l.camo = camo;
    l.camoScale = 0.3f;
    l.insignia = insignia;
    return l;
}

// --- Families ---

JetDesign F16Family(const std::string& name) {
    JetDesign d;
    d.name = name;
    d.length = 15.0f;
    d.width = 0.85f;
    d.height = 0.85f;
    d.noseLength = 0.26f;
    d.canopyPos = 0.15f;
    d.canopyLength = 0.17f;
    d.canopyHeight = 0.55f;
    d.span = 9.5f;
    d.rootChord = 4.9f;
    d.tipChord = 1.1f;
    d.sweep = 40.0f;
    d.wingPos = 0.44f;
    d.wingY = 0.1f;
    d.dihedral = 0.0f;
    d.lex = 3.2f;
    d.fins = 1;
    d.finHeight = 2.9f;
    d.finRootChord = 3.3f;
    d.finTipChord = 1.1f;
    d.finSweep = 45.0f;
    d.finPos = 0.72f;
    d.tailSpan = 5.6f;
    d.tailRootChord = 2.3f;
    d.tailTipChord = 0.8f;
    d.tailDihedral = -8.0f;
    d.intake = IntakeStyle::Chin;
    d.intakeSize = 0.5f;
    d.engines = 1;
    d.nozzleRadius = 0.55f;
    d.generalMounts = 4;
    d.livery = UsaGrey();
    return d;
}

JetDesign F15Family(const std::string& name) {
    JetDesign d;
    d.name = name;
    d.length = 19.4f;
    d.width = 1.0f;
    d.height = 0.85f;
    d.noseLength = 0.24f;
    d.canopyPos = 0.17f;
    d.canopyLength = 0.15f;
    d.canopyHeight = 0.6f;
    d.span = 13.0f;
    d.rootChord = 6.4f;
    d.tipChord = 1.7f;
    d.sweep = 45.0f;
    d.wingPos = 0.44f;
    d.wingY = 0.6f;
    d.dihedral = -1.0f;
    d.slats = false;
    d.fins = 2;
    d.finHeight = 3.2f;
    d.finRootChord = 3.6f;
    d.finTipChord = 1.3f;
    d.finSweep = 40.0f;
    d.finCant = 2.0f;
    d.finSpacing = 3.0f;
    d.finPos = 0.76f;
    d.tailSpan = 8.6f;
    d.tailRootChord = 3.0f;
    d.tailTipChord = 1.1f;
    d.intake = IntakeStyle::Side;
    d.intakeSize = 0.62f;
    d.engines = 2;
    d.nozzleRadius = 0.55f;
    d.engineSpacing = 1.35f;
    d.generalMounts = 4;
    d.specialMounts = 4;
    d.livery = UsaGrey(0.95f);
    return d;
}

JetDesign F18Family(const std::string& name, float scale) {
    JetDesign d;
    d.name = name;
    d.length = 17.1f * scale;
    d.width = 0.8f * scale;
    d.height = 0.8f * scale;
    d.noseLength = 0.25f;
    d.canopyPos = 0.17f;
    d.canopyLength = 0.15f;
    d.span = 12.3f * scale;
    d.rootChord = 4.6f * scale;
    d.tipChord = 1.7f * scale;
    d.sweep = 28.0f;
    d.wingPos = 0.46f;
    d.wingY = 0.25f;
    d.dihedral = -2.0f;
    d.lex = 5.0f * scale;
    d.fins = 2;
    d.finHeight = 3.0f * scale;
    d.finRootChord = 2.8f * scale;
    d.finTipChord = 1.3f * scale;
    d.finSweep = 35.0f;
    d.finCant = 20.0f;
    d.finSpacing = 2.2f * scale;
    d.finPos = 0.70f;
    d.tailSpan = 6.7f * scale;
    d.tailRootChord = 2.5f * scale;
    d.tailTipChord = 1.0f * scale;
    d.tailSweep = 42.0f;
    d.tailDihedral = -2.0f;
    d.intake = IntakeStyle::UnderWing;
    d.intakeSize = 0.45f * scale;
    d.engines = 2;
    d.nozzleRadius = 0.48f * scale;
    d.engineSpacing = 1.1f * scale;
    d.generalMounts = 4;
    d.specialMounts = 4;
    d.livery = UsaNavy();
    return d;
}

JetDesign F5Family(const std::string& name, float scale) {
    JetDesign d;
    d.name = name;
    d.length = 14.4f * scale;
    d.width = 0.62f * scale;
    d.height = 0.7f * scale;
    d.noseLength = 0.32f;
    d.canopyPos = 0.22f;
    d.canopyLength = 0.13f;
    d.canopyHeight = 0.5f;
    d.span = 7.9f * scale;
    d.rootChord = 3.6f * scale;
    d.tipChord = 0.8f * scale;
    d.sweep = 32.0f;
    d.wingPos = 0.48f;
    d.wingY = -0.35f;
    d.dihedral = 0.0f;
    d.lex = 2.0f * scale;
    d.fins = 1;
    d.finHeight = 2.6f * scale;
    d.finRootChord = 3.0f * scale;
    d.finTipChord = 0.9f * scale;
    d.finSweep = 42.0f;
    d.finPos = 0.74f;
    d.tailSpan = 4.3f * scale;
    d.tailRootChord = 1.6f * scale;
    d.tailTipChord = 0.6f * scale;
    d.intake = IntakeStyle::HalfCone;
    d.intakeSize = 0.36f * scale;
    d.engines = 2;
    d.nozzleRadius = 0.33f * scale;
    d.engineSpacing = 0.7f * scale;
    d.generalMounts = 2;
    d.livery = UsaCamo();
    return d;
}

JetDesign F4Family(const std::string& name) {
    JetDesign d;
    d.name = name;
    d.length = 19.2f;
    d.width = 0.95f;
    d.height = 0.9f;
    d.noseLength = 0.25f;
    d.canopyPos = 0.18f;
    d.canopyLength = 0.22f;
    d.twoSeat = true;
    d.span = 11.7f;
    d.rootChord = 6.0f;
    d.tipChord = 1.6f;
    d.sweep = 45.0f;
    d.wingPos = 0.47f;
    d.wingY = -0.45f;
    d.dihedral = 9.0f; // the upturned outer panels read as strong dihedral
    d.fins = 1;
    d.finHeight = 3.0f;
    d.finRootChord = 4.4f;
    d.finTipChord = 1.3f;
    d.finSweep = 50.0f;
    d.finPos = 0.75f;
    d.tailSpan = 5.8f;
    d.tailRootChord = 2.5f;
    d.tailTipChord = 1.0f;
    d.tailSweep = 40.0f;
    d.tailDihedral = -23.0f;
    d.intake = IntakeStyle::Side;
    d.intakeSize = 0.6f;
    d.engines = 2;
    d.nozzleRadius = 0.5f;
    d.engineSpacing = 1.2f;
    d.generalMounts = 4;
    d.livery = UsaCamo();
    return d;
}

JetDesign F14Family(const std::string& name) {
    JetDesign d;
    d.name = name;
    d.length = 19.1f;
    d.width = 1.0f;
    d.height = 0.85f;
    d.noseLength = 0.22f;
    d.canopyPos = 0.13f;
    d.canopyLength = 0.18f;
    d.twoSeat = true;
    d.wing = WingShape::Swing;
    d.span = 17.0f;
    d.rootChord = 3.2f;
    d.tipChord = 1.4f;
    d.sweep = 20.0f;
    d.swingSweep = 20.0f;
    d.wingPos = 0.47f;
    d.wingY = 0.4f;
    d.dihedral = 0.0f;
    d.lex = 5.5f; // the fixed glove
    d.fins = 2;
    d.finHeight = 3.0f;
    d.finRootChord = 3.4f;
    d.finTipChord = 1.2f;
    d.finSweep = 45.0f;
    d.finCant = 5.0f;
    d.finSpacing = 3.4f;
    d.finPos = 0.74f;
    d.tailSpan = 9.6f;
    d.tailRootChord = 3.2f;
    d.tailTipChord = 1.1f;
    d.tailSweep = 45.0f;
    d.intake = IntakeStyle::Side;
    d.intakeSize = 0.65f;
    d.engines = 2;
    d.nozzleRadius = 0.55f;
    d.engineSpacing = 2.6f;
    d.generalMounts = 4;
    d.specialMounts = 2;
    d.livery = UsaNavy();
    return d;
}

JetDesign Mig29Family(const std::string& name, float scale) {
    JetDesign d;
    d.name = name;
    d.country = Country::Russia;
    d.length = 17.3f * scale;
    d.width = 0.75f * scale;
    d.height = 0.75f * scale;
    d.noseLength = 0.27f;
    d.canopyPos = 0.16f;
    d.canopyLength = 0.14f;
    d.span = 11.4f * scale;
    d.rootChord = 5.2f * scale;
    d.tipChord = 1.2f * scale;
    d.sweep = 42.0f;
    d.wingPos = 0.45f;
    d.wingY = 0.3f;
    d.dihedral = -2.0f;
    d.lex = 4.5f * scale;
    d.fins = 2;
    d.finHeight = 2.9f * scale;
    d.finRootChord = 3.0f * scale;
    d.finTipChord = 1.1f * scale;
    d.finSweep = 47.0f;
    d.finCant = 6.0f;
    d.finSpacing = 3.6f * scale;
    d.finPos = 0.72f;
    d.tailSpan = 7.8f * scale;
    d.tailRootChord = 2.7f * scale;
    d.tailTipChord = 0.9f * scale;
    d.tailSweep = 48.0f;
    d.intake = IntakeStyle::UnderWing;
    d.intakeSize = 0.5f * scale;
    d.engines = 2;
    d.nozzleRadius = 0.48f * scale;
    d.engineSpacing = 2.4f * scale;
    d.generalMounts = 4;
    d.specialMounts = 2;
    d.livery = RussiaGrey();
    return d;
}

JetDesign Su27Family(const std::string& name) {
    JetDesign d = Mig29Family(name, 1.0f);
    d.length = 21.9f;
    d.width = 0.95f;
    d.height = 0.85f;
    d.noseLength = 0.24f;
    d.canopyPos = 0.12f;
    d.canopyLength = 0.14f;
    d.span = 14.7f;
    d.rootChord = 6.5f;
    d.tipChord = 1.6f;
    d.sweep = 42.0f;
    d.lex = 5.8f;
    d.finHeight = 3.6f;
    d.finRootChord = 3.6f;
    d.finCant = 0.0f;
    d.finSpacing = 4.2f;
    d.finPos = 0.71f;
    d.tailSpan = 9.9f;
    d.tailRootChord = 3.4f;
    d.intakeSize = 0.6f;
    d.nozzleRadius = 0.6f;
    d.engineSpacing = 2.8f;
    d.generalMounts = 6;
    d.specialMounts = 4;
    d.livery = RussiaBlue();
    return d;
}

JetDesign MirageFamily(const std::string& name, float length, float span, float sweep) {
    JetDesign d;
    d.name = name;
    d.country = Country::Europe;
    d.length = length;
    d.width = 0.7f;
    d.height = 0.75f;
    d.noseLength = 0.28f;
    d.canopyPos = 0.18f;
    d.canopyLength = 0.15f;
    d.wing = WingShape::Delta;
    d.span = span;
    d.rootChord = 9.0f;
    d.tipChord = 0.7f;
    d.sweep = sweep;
    d.wingPos = 0.38f;
    d.wingY = -0.45f;
    d.dihedral = -1.0f;
    d.slats = true;
    d.flaps = false;
    d.ailerons = true; // elevons
    d.fins = 1;
    d.finHeight = 3.0f;
    d.finRootChord = 4.2f;
    d.finTipChord = 1.0f;
    d.finSweep = 55.0f;
    d.finPos = 0.70f;
    d.tailplanes = false;
    d.intake = IntakeStyle::HalfCone;
    d.intakeSize = 0.45f;
    d.engines = 1;
    d.nozzleRadius = 0.5f;
    d.generalMounts = 4;
    d.specialMounts = 2;
    d.livery = EuropeGrey(0xA3ADB5, 0x7D8A96, 2, 0.3f);
    return d;
}

JetDesign CanardDelta(const std::string& name, Country c) {
    JetDesign d;
    d.name = name;
    d.country = c;
    d.length = 15.3f;
    d.width = 0.8f;
    d.height = 0.8f;
    d.noseLength = 0.25f;
    d.canopyPos = 0.14f;
    d.canopyLength = 0.16f;
    d.wing = WingShape::Delta;
    d.span = 10.9f;
    d.rootChord = 7.2f;
    d.tipChord = 0.9f;
    d.sweep = 48.0f;
    d.wingPos = 0.47f;
    d.wingY = -0.3f;
    d.dihedral = -1.0f;
    d.flaps = false;
    d.canards = true;
    d.canardSpan = 5.0f;
    d.canardChord = 1.7f;
    d.canardPos = 0.32f;
    d.canardSweep = 48.0f;
    d.fins = 1;
    d.finHeight = 2.9f;
    d.finRootChord = 3.8f;
    d.finTipChord = 1.0f;
    d.finSweep = 48.0f;
    d.finPos = 0.70f;
    d.tailplanes = false;
    d.intake = IntakeStyle::UnderWing;
    d.intakeSize = 0.45f;
    d.engines = 2;
    d.nozzleRadius = 0.45f;
    d.engineSpacing = 1.0f;
    d.generalMounts = 4;
    d.specialMounts = 2;
    d.livery = EuropeGrey(0x9AA2AA, 0x7B858F, 2);
    return d;
}

std::vector<JetDesign> MakeAll() {
    std::vector<JetDesign> v;

    // --- Player aircraft ---
    {
        JetDesign d = F18Family("F18", 1.07f);
        d.player = true;
        d.intakeSize = 0.5f;
        d.livery = UsaGrey(1.02f);
        d.generalMounts = 4;
        d.specialMounts = 4;
        v.push_back(d);
    }
    {
        JetDesign d;
        d.name = "F22";
        d.player = true;
        d.length = 18.9f;
        d.width = 1.15f;
        d.height = 0.8f;
        d.noseLength = 0.24f;
        d.noseFlat = 3.0f;
        d.rearSquare = 5.0f;
        d.canopyPos = 0.14f;
        d.canopyLength = 0.19f;
        d.canopyHeight = 0.6f;
        d.span = 13.6f;
        d.rootChord = 8.0f;
        d.tipChord = 1.4f;
        d.sweep = 42.0f;
        d.wingPos = 0.42f;
        d.wingY = 0.35f;
        d.dihedral = -3.0f;
        d.fins = 2;
        d.finHeight = 2.9f;
        d.finRootChord = 3.4f;
        d.finTipChord = 1.2f;
        d.finSweep = 42.0f;
        d.finCant = 28.0f;
        d.finSpacing = 3.5f;
        d.finPos = 0.70f;
        d.tailSpan = 8.8f;
        d.tailRootChord = 3.2f;
        d.tailTipChord = 1.1f;
        d.tailSweep = 42.0f;
        d.intake = IntakeStyle::Side;
        d.intakeSize = 0.6f;
        d.engines = 2;
        d.nozzleRadius = 0.5f;
        d.engineSpacing = 1.3f;
        d.nozzle = NozzleStyle::Vectoring2D;
        d.generalMounts = 2;
        d.specialMounts = 6;
        d.bay = true;
        d.livery = UsaGrey(0.92f);
        d.livery.camo = 0.45f;
        v.push_back(d);
    }
    {
        JetDesign d;
        d.name = "F35";
        d.player = true;
        d.length = 15.7f;
        d.width = 1.15f;
        d.height = 0.9f;
        d.noseLength = 0.26f;
        d.noseFlat = 3.0f;
        d.rearSquare = 4.0f;
        d.canopyPos = 0.15f;
        d.canopyLength = 0.18f;
        d.canopyHeight = 0.62f;
        d.span = 10.7f;
        d.rootChord = 6.4f;
        d.tipChord = 1.6f;
        d.sweep = 34.0f;
        d.wingPos = 0.46f;
        d.wingY = 0.3f;
        d.dihedral = -2.0f;
        d.ailerons = false; // flaperons roll it
        d.fins = 2;
        d.finHeight = 2.6f;
        d.finRootChord = 3.0f;
        d.finTipChord = 1.1f;
        d.finSweep = 38.0f;
        d.finCant = 24.0f;
        d.finSpacing = 2.8f;
        d.finPos = 0.72f;
        d.tailSpan = 6.8f;
        d.tailRootChord = 2.8f;
        d.tailTipChord = 1.0f;
        d.tailSweep = 36.0f;
        d.intake = IntakeStyle::Side;
        d.intakeSize = 0.55f;
        d.engines = 1;
        d.nozzleRadius = 0.62f;
        d.generalMounts = 2;
        d.specialMounts = 4;
        d.bay = true;
        d.livery = UsaGrey(0.8f);
        d.livery.camo = 0.3f;
        v.push_back(d);
    }

    // --- USA ---
    {
        JetDesign d = F16Family("F2");
        d.length = 15.5f;
        d.span = 11.1f;
        d.rootChord = 5.4f;
        d.sweep = 33.0f;
        d.livery = EuropeGrey(0x5E7FA6, 0x3B5C86, 0, 0.8f); // two-tone blue maritime scheme
        v.push_back(d);
    }
    {
        JetDesign d = F4Family("F4_E");
        v.push_back(d);
    }
    {
        JetDesign d = F4Family("F4_G");
        d.noseLength = 0.21f;
        d.livery = UsaGrey(0.85f);
        d.generalMounts = 6;
        v.push_back(d);
    }
    v.push_back(F5Family("F5_A", 1.0f));
    {
        JetDesign d = F5Family("F5_E", 1.06f);
        d.livery = UsaGrey(1.0f);
        v.push_back(d);
    }
    v.push_back(F14Family("F14_A"));
    {
        JetDesign d = F14Family("F14_B");
        d.nozzleRadius = 0.6f; // the later engines
        d.livery = UsaGrey(0.9f);
        v.push_back(d);
    }
    v.push_back(F15Family("F15_A"));
    {
        JetDesign d = F15Family("F15_PE");
        d.twoSeat = true;
        d.canopyLength = 0.19f;
        d.livery = UsaGrey(0.85f);
        v.push_back(d);
    }
    {
        JetDesign d = F15Family("F15_E");
        d.twoSeat = true;
        d.canopyLength = 0.19f;
        d.width = 1.2f; // conformal tanks
        d.generalMounts = 6;
        d.livery = UsaDark();
        v.push_back(d);
    }
    v.push_back(F16Family("F16_A"));
    {
        JetDesign d = F16Family("F16_C");
        d.intakeSize = 0.56f; // the big-mouth intake
        d.livery = UsaGrey(0.9f);
        d.generalMounts = 6;
        v.push_back(d);
    }
    v.push_back(F18Family("F18_C", 1.0f));
    {
        JetDesign d = F18Family("F18_E", 1.08f);
        d.livery = UsaGrey(0.95f);
        d.generalMounts = 6;
        v.push_back(d);
    }
    {
        JetDesign d = F18Family("F18_H", 1.08f);
        d.twoSeat = true;
        d.canopyLength = 0.19f;
        d.livery = UsaGrey(0.82f);
        d.generalMounts = 6;
        v.push_back(d);
    }
    {
        JetDesign d = F5Family("F20", 1.02f);
        d.engines = 1;
        d.nozzleRadius = 0.45f;
        d.finHeight = 2.9f;
        d.lex = 3.0f;
        d.livery = UsaGrey(1.05f);
        v.push_back(d);
    }

    // --- Russia ---
    v.push_back(Mig29Family("Mig29", 1.0f));
    {
        JetDesign d = Mig29Family("Mig33", 1.05f);
        d.livery = RussiaBlue();
        d.generalMounts = 6;
        v.push_back(d);
    }
    {
        JetDesign d = CanardDelta("Mig_MFI", Country::Russia);
        d.length = 19.0f;
        d.width = 1.0f;
        d.span = 15.0f;
        d.rootChord = 9.0f;
        d.sweep = 48.0f;
        d.fins = 2;
        d.finCant = 12.0f;
        d.finSpacing = 3.2f;
        d.finHeight = 3.0f;
        d.intake = IntakeStyle::Chin;
        d.intakeSize = 0.7f;
        d.nozzleRadius = 0.6f;
        d.engineSpacing = 1.5f;
        d.canardSpan = 6.0f;
        d.livery = RussiaGrey();
        d.livery.radome = Hex(0xE0E4E0);
        v.push_back(d);
    }
    v.push_back(Su27Family("Su27"));
    {
        JetDesign d = Su27Family("Su32");
        d.length = 23.3f;
        d.width = 1.2f;
        d.height = 0.95f;
        d.noseFlat = 5.0f; // flat side-by-side cockpit nose
        d.canopyLength = 0.13f;
        d.twoSeat = true;
        d.canards = true;
        d.canardSpan = 6.4f;
        d.canardChord = 1.6f;
        d.canardPos = 0.33f;
        d.canardSweep = 50.0f;
        d.livery = RussiaSand();
        v.push_back(d);
    }
    {
        JetDesign d = Su27Family("Su34");
        d.length = 23.3f;
        d.width = 1.25f;
        d.height = 0.95f;
        d.noseFlat = 5.0f;
        d.canopyLength = 0.13f;
        d.twoSeat = true;
        d.canards = true;
        d.canardSpan = 6.4f;
        d.canardChord = 1.6f;
        d.canardPos = 0.33f;
        d.livery = RussiaBlue();
        d.livery.base = Hex(0x8FA0AE);
        d.livery.second = Hex(0x596B7C);
        d.generalMounts = 8;
        v.push_back(d);
    }
    {
        JetDesign d = Su27Family("Su35");
        d.length = 22.2f;
        d.canards = true;
        d.canardSpan = 6.4f;
        d.canardChord = 1.5f;
        d.canardPos = 0.30f;
        d.livery = RussiaGrey();
        d.livery.base = Hex(0x8C9AA8);
        v.push_back(d);
    }
    {
        JetDesign d = Su27Family("Su37");
        d.length = 22.2f;
        d.canards = true;
        d.canardSpan = 6.8f;
        d.nozzleRadius = 0.66f; // thrust-vectoring nozzles
        d.canardChord = 1.5f;
        d.canardPos = 0.30f;
        d.livery = RussiaSand();
        d.livery.base = Hex(0xC2B58F);
        d.livery.second = Hex(0x8A7A5C);
        v.push_back(d);
    }

    // --- Europe ---
    v.push_back(MirageFamily("Mirage2000", 14.4f, 9.1f, 58.0f));
    {
        JetDesign d = MirageFamily("Mirage2000_C", 14.5f, 9.1f, 58.0f);
        d.finHeight = 3.2f;
        d.livery = EuropeGrey(0x8E9AA8, 0x6B7A8A, 2, 0.5f);
        v.push_back(d);
    }
    {
        JetDesign d = MirageFamily("Mirage2000_N", 14.6f, 9.1f, 58.0f);
        d.twoSeat = true;
        d.canopyLength = 0.2f;
        d.livery = EuropeGrey(0x6F7A58, 0x4B5840, 2, 0.85f); // strike camouflage
        v.push_back(d);
    }
    {
        JetDesign d = MirageFamily("MirageIII", 15.0f, 8.2f, 60.5f);
        d.width = 0.6f;
        d.noseLength = 0.3f;
        d.rootChord = 8.6f;
        d.tipChord = 0.4f;
        d.finHeight = 3.3f;
        d.intakeSize = 0.38f;
        d.generalMounts = 2;
        d.livery = EuropeGrey(0xC0C4C6, 0x9EA5AA, 2, 0.2f); // natural metal look
        v.push_back(d);
    }
    {
        JetDesign d = MirageFamily("MirageV", 15.6f, 8.2f, 60.5f);
        d.width = 0.6f;
        d.noseLength = 0.34f;
        d.rootChord = 8.6f;
        d.tipChord = 0.4f;
        d.finHeight = 3.3f;
        d.intakeSize = 0.38f;
        d.livery = EuropeGrey(0x8C8A6C, 0x5A644A, 2, 0.9f);
        v.push_back(d);
    }
    v.push_back(CanardDelta("Rafale_C", Country::Europe));
    {
        JetDesign d = CanardDelta("Rafale_M", Country::Europe);
        d.length = 15.5f;
        d.livery = EuropeGrey(0x7E8994, 0x69737E, 2, 0.2f);
        v.push_back(d);
    }
    {
        JetDesign d = CanardDelta("Typhoon", Country::Europe);
        d.length = 15.96f;
        d.span = 10.95f;
        d.rootChord = 7.6f;
        d.sweep = 53.0f;
        d.wingPos = 0.5f;
        d.canardPos = 0.22f;
        d.canardSpan = 4.6f;
        d.canardChord = 1.3f;
        d.intake = IntakeStyle::Chin;
        d.intakeSize = 0.6f;
        d.finHeight = 3.2f;
        d.livery = EuropeGrey(0x8F969C, 0x798087, 3);
        v.push_back(d);
    }
    {
        JetDesign d;
        d.name = "Jaguar";
        d.country = Country::Europe;
        d.length = 16.8f;
        d.width = 0.7f;
        d.height = 0.75f;
        d.noseLength = 0.3f;
        d.canopyPos = 0.2f;
        d.canopyLength = 0.12f;
        d.span = 8.7f;
        d.rootChord = 3.6f;
        d.tipChord = 1.2f;
        d.sweep = 40.0f;
        d.wingPos = 0.46f;
        d.wingY = 1.0f; // shoulder wing
        d.dihedral = -3.0f;
        d.slats = true;
        d.fins = 1;
        d.finHeight = 2.6f;
        d.finRootChord = 3.4f;
        d.finTipChord = 1.0f;
        d.finSweep = 45.0f;
        d.finPos = 0.73f;
        d.tailSpan = 4.5f;
        d.tailRootChord = 2.0f;
        d.tailTipChord = 0.8f;
        d.tailDihedral = -10.0f;
        d.intake = IntakeStyle::Side;
        d.intakeSize = 0.42f;
        d.engines = 2;
        d.nozzleRadius = 0.36f;
        d.engineSpacing = 0.8f;
        d.generalMounts = 4;
        d.livery = EuropeGrey(0x6E7560, 0x48524A, 3, 0.9f);
        v.push_back(d);
    }
    {
        JetDesign d = CanardDelta("Saab39", Country::Europe);
        d.length = 14.1f;
        d.width = 0.7f;
        d.span = 8.4f;
        d.rootChord = 6.3f;
        d.sweep = 45.0f;
        d.wingPos = 0.5f;
        d.canardPos = 0.38f;
        d.canardSpan = 4.1f;
        d.canardChord = 1.5f;
        d.intake = IntakeStyle::Side;
        d.intakeSize = 0.42f;
        d.engines = 1;
        d.nozzleRadius = 0.45f;
        d.livery = EuropeGrey(0x949BA1, 0x858C93, 4, 0.15f);
        v.push_back(d);
    }

    // Countries of the AI library, for the liveries' insignia.
    for (auto& d : v) {
        if (d.country == Country::Russia) d.livery.insignia = 1;
        if (d.country == Country::USA) d.livery.insignia = 0;
    }
    return v;
}

} // namespace

const std::vector<JetDesign>& AllDesigns() {
    static const std::vector<JetDesign> designs = MakeAll();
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
