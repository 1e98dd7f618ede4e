#pragma once
// A behaviour that appends each callback it receives to a shared list, so a test can assert
// the whole order at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

class Probe : public engine::Behaviour {
public:
    explicit Probe(std::vector<std::string>& log, std::string label = "p")
        : log_(&log), label_(std::move(label)) {}

    void onCreate() override { record("create"); }
    void onEnable() override { record("enable"); }
    void onStart() override { record("start"); }
    void onPhysicsStep() override { record("step"); }
    void onGui() override { record("gui"); }
    void onUpdate() override { record("update"); }
    void onLateUpdate() override { record("late"); }
    void onDisable() override { record("disable"); }
    void onDestroy() override { record("destroy"); }

    void record(const std::string& what) { log_->push_back(label_ + "." + what); }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

}  // namespace testing_support
