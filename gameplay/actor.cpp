#include "gameplay/actor.h"

#include <algorithm>

void addActor(Actor* actor) {
    if (actor != nullptr) {
        actorsToAdd.push_back(actor);
    }
}

void removeActor(Actor* actor) {
    if (actor != nullptr) {
        actorsToRemove.push_back(actor);
    }
}

void flushActorLists() {
    actors.insert(actors.end(), actorsToAdd.begin(), actorsToAdd.end());
    actorsToAdd.clear();
    for (Actor* doomed : actorsToRemove) {
        if (doomed == nullptr) {
            continue;
        }
        auto kept = std::remove(actors.begin(), actors.end(), doomed);
        // Only the first entry of an actor queued twice still finds it, so it is deleted once.
        if (kept != actors.end()) {
            actors.erase(kept, actors.end());
            delete doomed;
        }
    }
    actorsToRemove.clear();
}
