#include "game/flow/stages/StageSaveData.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/save_data.hpp"

void to_json(nlohmann::json& j, const StageSaveData& record) {
    j = nlohmann::json{{"stageNumber", record.stageNumber},
                       {"isCompleted", record.isCompleted},
                       {"clearTime", engine::float_to_json(record.clearTime)}};
}

void from_json(const nlohmann::json& j, StageSaveData& record) {
    const auto number = engine::detail::decode_int32(j.at("stageNumber"));
    if (!number) throw nlohmann::json::type_error::create(302, "stageNumber is not a 32-bit integer", nullptr);
    record.stageNumber = *number;
    record.isCompleted = j.at("isCompleted").get<bool>();
    const nlohmann::json& time = j.at("clearTime");
    // A whole number of seconds (written by hand, say) is a time too.
    // A double beyond float range stays no time: narrowing it would be undefined.
    float seconds = StageSaveData::NoClearTime;
    if (const auto t = engine::float_from_json(time)) seconds = *t;
    else if (!time.is_number_float()) seconds = time.get<float>();
    // NaN would rate as three stars; like a negative or endless time it means no clear time.
    record.clearTime =
        engine::checked_number(seconds, 0.0f, std::numeric_limits<float>::max(), StageSaveData::NoClearTime);
}
