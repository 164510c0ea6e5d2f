#pragma once
// Scene content that the generated art needs a component for, so menus and
// missions can be written as data: an aircraft model, a turntable for the
// menu's preview, and a battle area's landscape. Each builds what it shows
// when its object first becomes active, so an area that is never chosen
// costs nothing.

#include <string>

#include "engine/core/Component.h"

// Builds the generated model `model` ("F18", "F22", "F35", or any AI
// type) below its object, with missiles on the pylons when `withMissiles`.
class AircraftModelView : public engine::Component {
    ENGINE_COMPONENT(AircraftModelView)
public:
    std::string model = "F18";
    bool withMissiles = true;

    void Fields(engine::FieldVisitor& v) override;
    engine::SceneObject* Model() const { return m_Model; }

protected:
    void Awake() override;

private:
    engine::SceneObject* m_Model = nullptr;
};

// Turns its object about the vertical axis, in real time so a paused game
// still shows a living preview.
class Turntable : public engine::Component {
    ENGINE_COMPONENT(Turntable)
public:
    float degreesPerSecond = 18.0f;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;
};

// Builds a battle area's terrain, water and props below its object:
// area 0 the Alps, 1 the Atacama desert.
class GeneratedArea : public engine::Component {
    ENGINE_COMPONENT(GeneratedArea)
public:
    int32_t area = 0;
    int32_t seed = 1;

    void Fields(engine::FieldVisitor& v) override;
    bool Built() const { return m_Built; }

protected:
    void Awake() override;

private:
    bool m_Built = false;
};
