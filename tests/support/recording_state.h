#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/game_state.h"

// What happened to the recording states, in order; outlives them, since a state may be deleted only
// when the test fixture tears down.
inline std::vector<std::string> stateJournal;

// A state that writes what happens to it into stateJournal, to test the hand-over order.
class RecordingState : public GameState {
public:
    explicit RecordingState(std::string name) : name(std::move(name)) {}
    ~RecordingState() override { stateJournal.push_back(name + ".deleted"); }

    void enter() override { stateJournal.push_back(name + ".enter"); }
    void update() override {
        stateJournal.push_back(name + ".update");
        if (next) {
            switchState(std::move(next));
        }
    }
    void leave() override { stateJournal.push_back(name + ".leave"); }

    std::unique_ptr<GameState> next;  // switched to by the next update

private:
    std::string name;
};
