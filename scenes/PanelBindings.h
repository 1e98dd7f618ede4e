#pragma once
// Wires a button's or slider's bound calls into its designer-set event once the whole scene is
// built, so a call may name an object that is assembled after the panel.
#include <string>
#include <vector>

#include "engine/core/DesignerEvent.h"
#include "scenes/PanelFile.h"

namespace scenes {

// Inside an assembly the calls are resolved when the outermost assembly has built everything;
// outside one, at once. An object that cannot be found, or that lacks the component, throws
// engine::ContentError with `file` and the binding's JSON pointer, which fails the assembly.
//
// The object is the active object of that name, else the only inactive one.
void bindCalls(engine::DesignerEvent& event, const std::vector<BindingSpec>& calls,
               const std::string& file);
// A slider's: its calls take their own arguments, not the new value.
void bindCalls(engine::DesignerEventOf<float>& event, const std::vector<BindingSpec>& calls,
               const std::string& file);

// "MobileControls.Vexa_MobileButtons.SetMobileController(2)", as listings show a call.
std::string describeCall(const BindingSpec& call);

}  // namespace scenes
