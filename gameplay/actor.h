#pragma once

#include <string>
#include <vector>

#include "raylib.h"

// Anything that moves on the battlefield. update draws the actor and moves it, once per gameplay
// frame.
class Actor {
public:
    virtual ~Actor() = default;
    virtual Vector2 getPosition() { return position; }
    virtual Vector2 getHalfSize() { return halfSize; }
    virtual std::string getName() = 0;  // "Player", "Enemy" or "Bullet"
    virtual float getAux() { return aux; }
    virtual void onHit() {}
    virtual void update() {}

    Vector2 position{0, 0};  // centre of the sprite, px
    Vector2 halfSize{0, 0};  // half the sprite's width and height, px
    float aux = 0;
    Texture2D texture{};
    std::string actorName = "Unnamed Actor";
};

// The live actors in the order they were added, and the queues applied by flushActorLists.
extern std::vector<Actor*> actors;
extern std::vector<Actor*> actorsToAdd;
extern std::vector<Actor*> actorsToRemove;  // may hold one actor more than once

// The lists own an actor from the moment it is queued; null is ignored.
void addActor(Actor* actor);
void removeActor(Actor* actor);
// Appends the queued additions, then takes out and deletes the queued removals, each actor once.
void flushActorLists();
