// Records ever higher scores in its working directory until it is killed. The crash test kills it
// at random moments and checks the record file after each kill.
#include <cstdint>
#include <limits>

#include "record/player_record.h"

int main() {
    loadPlayerRecord();
    while (highScore < std::numeric_limits<std::int32_t>::max()) {
        submitFinalScore(highScore + 1);
    }
    return 0;
}
