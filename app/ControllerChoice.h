#pragma once
// Which controls drive the car: the vehicle settings' controller type, chosen from the command
// line and, for a window, from the machine. --keyboard takes the keyboard and --touch the
// on-screen controls wherever the game runs; without either, a window on a machine without a
// touch screen takes the keyboard (a mouse presses one on-screen button at a time, so a desktop
// player could not steer while on the gas), and headless and scripted runs keep the settings'
// type.
#include "app/CommandLine.h"
#include "game/vehicle/settings/Vexa_Settings.h"

namespace app {

using ControllerType = game::Vexa_Settings::ControllerType;

// The type a run uses; `touchDevices` is the machine's count, or −1 for a run without a window.
ControllerType chooseControllerType(const Options& options, int touchDevices,
                                    ControllerType fromSettings);
// Loads the vehicle settings and sets their controller type as chooseControllerType says (the
// controls panel reads it when it starts). A missing settings file is logged by the loader.
void applyControllerChoice(const Options& options, int touchDevices = -1);

}  // namespace app
