/*
 * On start, a missing key leads to the overlay, frozen time and the marker write; a later tap,
 * bound by name, undoes the first two.
 */
#include "game/level/Tutorial.h"

#include "engine/core/Bindings.h"
#include "engine/core/Time.h"
#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

const engine::BindableOperations<Tutorial> bindings{{"tapToStart", &Tutorial::tapToStart}};

Tutorial::~Tutorial() = default;

void Tutorial::onStart() {
    engine::ProgressStore& store = engine::ProgressStore::current();
    if (!store.hasKey(keys::Tutorial)) {
        tutorialShow();
        audio->stop();
        // Written when the overlay appears, not when it is tapped, so the key exists even if no
        // tap follows.
        store.setString(keys::Tutorial, keys::TutorialMarker);
    }
    instance = this;
}

void Tutorial::tutorialShow() {
    tutorial_button->setActive(true);
    engine::Time::setTimeScale(0);
}

void Tutorial::tapToStart() {
    tutorial_button->setActive(false);
    audio->play();
    engine::Time::setTimeScale(1);
}

}  // namespace game
