/*
 * Converts a stage record to and from the JSON of the save file; the time goes through the
 * engine's own float encoding in both directions.
 */
#include "game/flow/stages/StageSaveData.hpp"

#include <nlohmann/json.hpp>

#include "engine/storage/json_file.hpp"
#include "engine/storage/save_data.hpp"

void to_json(nlohmann::json& j, const StageSaveData& record) {
    j = nlohmann::json{{"stageNumber", record.stageNumber},
                       {"isCompleted", record.isCompleted},
                       {"clearTime", engine::float_to_json(record.clearTime)}};
}

// Fields are assigned one after another, so a throw part-way leaves the record partly overwritten.
// A missing key throws from at(), and a non-boolean isCompleted throws from get.
void from_json(const nlohmann::json& j, StageSaveData& record) {
    const auto number = engine::detail::decode_int32(j.at("stageNumber"));
    if (!number) throw nlohmann::json::type_error::create(302, "stageNumber is not a 32-bit integer", nullptr);
    record.stageNumber = *number;
    record.isCompleted = j.at("isCompleted").get<bool>();
    const nlohmann::json& time = j.at("clearTime");
    // A whole number of seconds (written by hand, say) is a time too.
    if (const auto t = engine::float_from_json(time)) record.clearTime = *t;
    else record.clearTime = time.get<float>();
}
