#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The record file, where the game keeps the files it writes (app/user_files.h).
constexpr const char* kRecordPath = "userdata.qrud";

// The one piece of persistent state: the best score.
struct PlayerRecord {
    std::int32_t hiscore = 0;
    std::string name = "Unnamed";
};

void to_json(nlohmann::json& j, const PlayerRecord& record);
void from_json(const nlohmann::json& j, PlayerRecord& record);

// The best score known to this run.
extern std::int32_t highScore;

// Sets highScore from the record file when it holds a valid record; any problem leaves it
// unchanged.
void loadPlayerRecord();
// Raises highScore and rewrites the record file when finalScore beats it.
void submitFinalScore(std::int32_t finalScore);
