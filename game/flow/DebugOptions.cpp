/*
 * Connects the debug panel to the live settings in SettingManager. The getters and setters keep no
 * copy, so an edit in the panel changes the very values the game reads. LoadParameters() and
 * SaveParameters() move the six options between those settings and the save file, while
 * ResetParameters() refills them from the defaults in Define. Load and reset then announce every
 * option through property_changed, which a single setter here does not do.
 */
#include "game/flow/DebugOptions.hpp"

#include "engine/storage/save_data.hpp"
#include "game/flow/Define.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/SettingManager.hpp"

namespace {

// The save-file keys are the property names.
constexpr const char* kAllStageUnlock = "AllStageUnlock";
// These strings also name the property_changed notices and the panel entries. Changing one leaves
// the value already saved under the old name unread.
constexpr const char* kShowAdvertise = "ShowAdvertise";
constexpr const char* kInterstitialLimitStageNumber = "InterstitialLimitStageNumber";
constexpr const char* kSelectedStageNumber = "SelectedStageNumber";
constexpr const char* kDebugStar3Time = "DebugStar3Time";
constexpr const char* kDebugStar2Time = "DebugStar2Time";

}  // namespace

// Each option is a pair of overloads: without an argument it reads, with one it writes. Values
// pass straight through, with no range check here.
bool DebugOptions::AllStageUnlock() const { return SettingManager::AllStageUnlock.value(); }
void DebugOptions::AllStageUnlock(bool value) { SettingManager::AllStageUnlock.set_value(value); }
bool DebugOptions::ShowAdvertise() const { return SettingManager::ShowAdvertise.value(); }
void DebugOptions::ShowAdvertise(bool value) { SettingManager::ShowAdvertise.set_value(value); }
std::int32_t DebugOptions::InterstitialLimitStageNumber() const {
    return SettingManager::InterstitialLimitStageNumber.value();
}
// AdsCycle compares the latest completed stage with this on a press that does not fire: at 5,
// presses begin to count once stage 5 is complete. A new limit acts from the next press and leaves
// the press counter as it is.
void DebugOptions::InterstitialLimitStageNumber(std::int32_t value) {
    SettingManager::InterstitialLimitStageNumber.set_value(value);
}
std::int32_t DebugOptions::SelectedStageNumber() const { return SettingManager::SelectedStageNumber.value(); }
void DebugOptions::SelectedStageNumber(std::int32_t value) { SettingManager::SelectedStageNumber.set_value(value); }
float DebugOptions::DebugStar3Time() const { return SettingManager::DebugStar3Time.value(); }
void DebugOptions::DebugStar3Time(float value) { SettingManager::DebugStar3Time.set_value(value); }
float DebugOptions::DebugStar2Time() const { return SettingManager::DebugStar2Time.value(); }
void DebugOptions::DebugStar2Time(float value) { SettingManager::DebugStar2Time.set_value(value); }

// Through the store's own file (and what an unfinished write left beside it), never a
// path made from anything outside.
void DebugOptions::Initialize() { engine::SaveData::instance().delete_file(); }

// Removes one entry and leaves the rest of the save file, unlike Initialize(). Sharing
// GameManager's key constant keeps the two from drifting apart.
void DebugOptions::ResetTutorial() { engine::SaveData::instance().delete_key(GameManager::TutorialKey); }

// Overwrites edits that were not saved. An option with no saved entry falls back to its Define
// value, so loading right after Initialize() gives the defaults.
void DebugOptions::LoadParameters() {
    const engine::SaveData& save = engine::SaveData::instance();
    AllStageUnlock(save.load<bool>(kAllStageUnlock, Define::AllStageUnlock));
    ShowAdvertise(save.load<bool>(kShowAdvertise, Define::ShowAdvertise));
    InterstitialLimitStageNumber(
        save.load<std::int32_t>(kInterstitialLimitStageNumber, Define::InterstitialLimitStageNumber));
    SelectedStageNumber(save.load<std::int32_t>(kSelectedStageNumber, Define::SelectedStageNumber));
    DebugStar3Time(save.load<float>(kDebugStar3Time, Define::DebugStar3Time));
    DebugStar2Time(save.load<float>(kDebugStar2Time, Define::DebugStar2Time));
    // Announced only after all six are set, so a listener that reads several options never sees a
    // mix of old and new.
    propertyChanged();
}

// One file replacement, so the six values are never half-saved.
void DebugOptions::SaveParameters() {
    // Saves what the settings hold at this moment, including changes made by code other than the
    // panel. Entries are found by key, so the order here need not match LoadParameters().
    engine::SaveData::instance()
        .batch()
        .save(kShowAdvertise, ShowAdvertise())
        .save(kAllStageUnlock, AllStageUnlock())
        .save(kInterstitialLimitStageNumber, InterstitialLimitStageNumber())
        .save(kSelectedStageNumber, SelectedStageNumber())
        .save(kDebugStar3Time, DebugStar3Time())
        .save(kDebugStar2Time, DebugStar2Time())
        .commit();
}

// Touches only the live settings. The save file keeps its values, and LoadParameters() brings them
// back unless SaveParameters() has stored the defaults first.
void DebugOptions::ResetParameters() {
    InitParameter();
    propertyChanged();
}

// Sets the defaults without announcing them; the caller does that. A new option has to be added
// here as well as in LoadParameters(), SaveParameters(), propertyChanged() and entries().
void DebugOptions::InitParameter() {
    AllStageUnlock(Define::AllStageUnlock);
    ShowAdvertise(Define::ShowAdvertise);
    InterstitialLimitStageNumber(Define::InterstitialLimitStageNumber);
    SelectedStageNumber(Define::SelectedStageNumber);
    DebugStar3Time(Define::DebugStar3Time);
    DebugStar2Time(Define::DebugStar2Time);
}

// Sends the name of each option, changed or not, and no value; a listener reads the current one
// through the getter.
void DebugOptions::propertyChanged() {
    for (const char* name : {kAllStageUnlock, kShowAdvertise, kInterstitialLimitStageNumber, kSelectedStageNumber,
                             kDebugStar3Time, kDebugStar2Time})
        property_changed.invoke(name);
}

// Covers the four categories that entries() files its rows under; keep the two in step.
std::vector<std::string> DebugOptions::categories() const {
    return {ResetCategory, SettingCategory, StageCategory, SettingStateCategory};
}

// The callbacks capture this, so the returned entries must not be used after this object is gone.
// They read and write through the overloads on every call, which means a row can show a value
// changed elsewhere as soon as it is read again.
std::vector<engine::DebugEntry> DebugOptions::entries() {
    using engine::DebugEntry;
    return {
        DebugEntry::toggle(kAllStageUnlock, SettingCategory, "全ステージアンロック", 0,
                           [this] { return AllStageUnlock(); }, [this](bool v) { AllStageUnlock(v); }),
        DebugEntry::toggle(kShowAdvertise, SettingCategory, "広告表示/非表示切り替え", 5,
                           [this] { return ShowAdvertise(); }, [this](bool v) { ShowAdvertise(v); }),
        DebugEntry::integer(kInterstitialLimitStageNumber, SettingCategory, "インステ広告開始ステージ数", 10,
                            [this] { return InterstitialLimitStageNumber(); },
                            [this](std::int32_t v) { InterstitialLimitStageNumber(v); }),
        DebugEntry::integer(kSelectedStageNumber, StageCategory, "星評価設定ステージ番号", 0,
                            [this] { return SelectedStageNumber(); },
                            [this](std::int32_t v) { SelectedStageNumber(v); }),
        DebugEntry::decimal(kDebugStar3Time, StageCategory, "星3評価時間(上限)", 5,
                            [this] { return DebugStar3Time(); }, [this](float v) { DebugStar3Time(v); }),
        DebugEntry::decimal(kDebugStar2Time, StageCategory, "星2評価時間(上限)", 10,
                            [this] { return DebugStar2Time(); }, [this](float v) { DebugStar2Time(v); }),
        DebugEntry::action("Initialize", ResetCategory, "アプリの初期化", 2, [this] { Initialize(); }),
        DebugEntry::action("ResetTutorial", ResetCategory, "チュートリアルクリアリセット", 4,
                           [this] { ResetTutorial(); }),
        DebugEntry::action("LoadParameters", SettingStateCategory, "ロード", std::nullopt,
                           [this] { LoadParameters(); }),
        DebugEntry::action("SaveParameters", SettingStateCategory, "セーブ", std::nullopt,
                           [this] { SaveParameters(); }),
        DebugEntry::action("ResetParameters", SettingStateCategory, "リセット", std::nullopt,
                           [this] { ResetParameters(); }),
    };
}
