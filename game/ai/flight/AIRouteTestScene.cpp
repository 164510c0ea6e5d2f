/*
 * Builds a small world in which one AI fighter flies a route while a camera chases it, to watch
 * the steering law at work. Each frame the pilot takes the tracker's follow target and hands its
 * position to the flight system, which steers and moves the aircraft in the fixed steps; the
 * camera then trails the fighter. The builder wires these parts together while the fighter is
 * inactive and activates it last, because the flight system reads its flames and sound source when
 * it starts.
 */
#include "game/ai/flight/AIRouteTestScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/Route.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/sounds/SoundBank.h"

using namespace engine;
namespace parts = content::parts;

void AIRouteTestPilot::Fields(FieldVisitor& v) {
    Field(v, "flight", flight);
    Field(v, "tracker", tracker);
    Field(v, "throttle", throttle);
}

void AIRouteTestPilot::Update() {
    if (!flight || !tracker || !Alive(flight) || !Alive(tracker)) return;
    SceneObject* target = tracker->FollowTarget();
    if (!tracker->IsActive() || !target || !Alive(target)) {
        // Without a point to follow the fighter levels out at cruising speed. The next full
        // command below ends free flight again, so no separate switch back is needed.
        flight->FlightSystemInterface(true);
        return;
    }
    // Sent every frame because the follow target's position is passed by value and would otherwise
    // go stale. The three 1.0 shares allow the full roll, pitch and direct turn rates.
    flight->FlightSystemInterface(throttle, 1.0f, 1.0f, 1.0f, target->GetTransform()->Position());
}

void AIRouteTestCamera::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "offset", offset);
    Field(v, "followRate", followRate);
}

void AIRouteTestCamera::LateUpdate() {
    if (!Alive(target)) return;
    const Transform* t = target->GetTransform();
    Transform* self = GetTransform();
    const Vector3 wanted = t->TransformPoint(offset);
    // The clamp keeps a long frame from carrying the camera past the wanted point.
    Vector3 p = Lerp(self->Position(), wanted, Clamp01(Time::DeltaTime() * followRate));
    // Caps the trail at 30% of the offset's length, for example 3 units for an offset of 10.
    // Smoothing alone would fall far behind: at 2000 km/h the fighter covers about 11 m in 0.02 s.
    const float maxLag = Magnitude(offset) * 0.3f;
    if (Distance(p, wanted) > maxLag) p = wanted + Normalized(p - wanted) * maxLag;
    self->SetPosition(p);
    // Aims 25 units ahead of the fighter's nose, not at the fighter. World up keeps the horizon
    // level while the aircraft rolls, although the offset itself turns with the aircraft.
    self->LookAt(t->TransformPoint(Vector3(0.0f, 0.0f, 25.0f)), axis::Up);
}

namespace {

// A white square whose alpha fades as (1 - r) squared from the centre to the inscribed circle, so
// the particles show no hard edge.
std::shared_ptr<Texture> SoftDot() {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1: with 32 pixels, x = 0 gives -0.96875 and x = 31 gives
            // 0.96875, which keeps the dot symmetric.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // The clamp matters because the value is squared below: in a corner r is about 1.37,
            // and the unclamped -0.37 would come out as a visible alpha of 34 instead of 0.
            float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * a * 255);
        }
    return Texture::Create(n, n, px.data());
}

// Sets up the look only. The start speed is left alone here, since TailFlamesUpdate overwrites it
// from the throttle.
ParticleSystem* AddTailFlame(Scene& scene, SceneObject* flameRoot, const std::shared_ptr<Texture>& dot) {
    SceneObject* o = scene.CreateObject("TailFlame", flameRoot);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.startLifetime = MinMaxCurve(0.12f, 0.22f);
    ps->main.startSize = MinMaxCurve(0.6f, 1.1f);
    ps->main.startColor = MinMaxGradient(Color(1.0f, 0.55f, 0.2f, 0.6f));
    // Local space carries the particles along with the aircraft. In world space, at 2000 km/h, one
    // living 0.22 s would be left some 120 m behind.
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    ps->main.maxParticles = 200;
    // At most about 35 particles live at once (160 per second for up to 0.22 s), well under the
    // limit of 200.
    ps->emission.rateOverTime = 160.0f;
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 5.0f;
    ps->shape.radius = 0.3f;
    auto m = std::make_shared<Material>("Particles/Additive");
    m->SetBlendMode(BlendMode::Additive);
    m->SetMainTexture(dot);
    // TailFlamesInitialize saves this colour as the base tint; its alpha is then replaced by the
    // throttle fade.
    m->SetColor("_TintColor", Color(1.0f, 0.8f, 0.6f, 1.0f));
    ps->renderer.material = m;
    return ps;
}

} // namespace

// Returns false as soon as a needed part is missing; objects created up to then stay in the scene.
bool BuildAIRouteTestScene(Scene& scene) {
    RenderSettings::ApplySunnyLook();

    const float size = 60000.0f;
    SceneObject* ground = scene.CreateObject("Ground");
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = Mesh::CreatePlane(size, size, 60, {0.36f, 0.45f, 0.30f, 1});
    r->SetMaterial(std::make_shared<Material>("Standard"));
    r->castShadows = false;

    SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(Euler(50.0f, 140.0f, 0.0f));
    sun->AddComponent<Light>()->intensity = 1.1f;

    SceneObject* routeTemplate = AssetRegistry::GetTemplate(ai_route_test::ROUTE_TEMPLATE);
    if (!routeTemplate) return false;
    SceneObject* routeObj =
        scene.Instantiate(routeTemplate, Vector3(0.0f, ai_route_test::ALTITUDE, 0.0f), IdentityRotation());
    auto* route = routeObj ? routeObj->GetComponent<Route>() : nullptr;
    if (!route) {
        Log::Error("AIRouteTest: the route template has no Route");
        return false;
    }

    // The fighter starts on waypoint 0, heading along the route.
    const Route::RoutePoint start = route->GetRoutePoint(0.0f);
    SceneObject* fighter = content::BuildAircraft(scene, "Su27");
    if (!fighter) return false;
    content::SetAircraftTint(fighter, Color(0.75f, 0.45f, 0.4f, 1.0f));
    // Starting on the route and along it spares the fighter a large turn before it can follow.
    fighter->GetTransform()->SetPositionAndRotation(start.position, LookRotation(start.direction, axis::Up));

    // Systems added to an inactive fighter, so they start with their fields set.
    fighter->SetActive(false);
    auto* flight = fighter->AddComponent<AIFighterFlightSystem>();
    std::shared_ptr<Texture> dot = SoftDot();
    for (const char* flameRoot : {parts::LEFT_TAIL_FLAME_ROOT, parts::RIGHT_TAIL_FLAME_ROOT, parts::TAIL_FLAME_ROOT})
        if (SceneObject* root = parts::FindPart(fighter, flameRoot)) {
            AIFighterFlightSystem::TailFlame flame;
            flame.tailFlameParticleSystem = AddTailFlame(scene, root, dot);
            // The entry carries only its emitter; module pointer, material and colours are filled
            // in by TailFlamesInitialize.
            flight->tailFlames.push_back(flame);
        }
    SceneObject* sound = scene.CreateObject("EngineSound", fighter);
    auto* audio = sound->AddComponent<AudioSource>();
    audio->clip = content::SoundBank::Get("JetEngine");
    audio->loop = true;
    audio->playOnAwake = true;
    audio->spatialBlend = 1.0f;
    flight->engineSoundInfo.engineAudioSource = audio;

    auto* tracker = fighter->AddComponent<RouteProgressTracker>();
    tracker->route = route;
    auto* pilot = fighter->AddComponent<AIRouteTestPilot>();
    pilot->flight = flight;
    pilot->tracker = tracker;
    pilot->throttle = 1.0f; // flames lit for the picture
    fighter->SetActive(true);

    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 20000.0f;
    camObj->AddComponent<AudioListener>();
    auto* chase = camObj->AddComponent<AIRouteTestCamera>();
    chase->target = fighter;
    // Places the camera at its wanted point, so the first frames do not begin with a catch-up from
    // the origin.
    camObj->GetTransform()->SetPosition(fighter->GetTransform()->TransformPoint(chase->offset));
    return true;
}
