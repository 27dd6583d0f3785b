/*
 * Turns the callbacks a behaviour receives into text lines, so that tests can compare their order
 * across several objects sharing one journal.
 */
#pragma once

#include "Engine/Core/Scene.h"

#include <string>
#include <vector>

// A behaviour that writes every callback it receives into a shared journal.
class Recorder : public Engine::Behaviour {
public:
    // The journal is kept by reference and must outlive the component, including the OnDestroy
    // call made during scene teardown.
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Lines read label, dot, callback, such as "child.OnDestroy".
    void Note(const std::string& what) { journal_.push_back(label_ + "." + what); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};
