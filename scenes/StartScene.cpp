#include "scenes/StartScene.h"

namespace scenes {

void registerScenes(engine::Runtime& runtime) {
    // The start scene holds the menu once the front end exists; for now it is empty.
    runtime.scenes().add("Start", [] {});
}

}  // namespace scenes
