#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gameplay/actor.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy.h"

// Actors that note what happens to them in a shared journal ("e1.hit", "b1.deleted"), so that tests
// can count hits and deletions. The journal must outlive them.

struct ProbeActor : Actor {
    ProbeActor(std::string name, std::vector<std::string>& journal)
        : name(std::move(name)), journal(journal) {}
    ~ProbeActor() override { journal.push_back(name + ".deleted"); }
    std::string getName() override { return name; }

    std::string name;
    std::vector<std::string>& journal;
};

// Still an "Enemy" and a "Bullet" to the gameplay state, with the real behaviour.
struct ProbeEnemy : Enemy {
    ProbeEnemy(std::string name, std::vector<std::string>& journal, Vector2 at)
        : name(std::move(name)), journal(journal) {
        position = at;
    }
    ~ProbeEnemy() override { journal.push_back(name + ".deleted"); }
    void onHit() override {
        journal.push_back(name + ".hit");
        Enemy::onHit();
    }

    std::string name;
    std::vector<std::string>& journal;
};

struct ProbeBullet : Bullet {
    ProbeBullet(std::string name, std::vector<std::string>& journal, Vector2 at)
        : Bullet(at), name(std::move(name)), journal(journal) {}
    ~ProbeBullet() override { journal.push_back(name + ".deleted"); }

    std::string name;
    std::vector<std::string>& journal;
};
