#pragma once
// What the debug options panel shows a developer: six settings of SettingManager that can
// be changed while the game runs, and actions that reset saved data or save, load and
// reset those six. It holds no values of its own: every property reads or writes the
// observable setting, so a change reaches that setting's subscribers at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/debug_panel.hpp"

class DebugOptions final : public engine::DebugOptionContainer {
public:
    static constexpr const char* ResetCategory = "[ 1 ] リセット機能";
    static constexpr const char* SettingCategory = "[ 2 ] ゲーム設定";
    static constexpr const char* StageCategory = "[ 3 ] ステージ設定";
    static constexpr const char* SettingStateCategory = "[ 4 ] ゲーム設定管理";

    bool AllStageUnlock() const;
    void AllStageUnlock(bool value);
    bool ShowAdvertise() const;
    void ShowAdvertise(bool value);
    std::int32_t InterstitialLimitStageNumber() const;
    void InterstitialLimitStageNumber(std::int32_t value);
    std::int32_t SelectedStageNumber() const;
    void SelectedStageNumber(std::int32_t value);
    float DebugStar3Time() const;
    void DebugStar3Time(float value);
    float DebugStar2Time() const;
    void DebugStar2Time(float value);

    // Deletes the whole save file (progress, tutorial, saved debug values); what is in
    // memory stays until the next launch, the preference store is not touched.
    void Initialize();
    // Deletes the tutorial key only; the flag in memory stays.
    void ResetTutorial();
    void LoadParameters();
    void SaveParameters();
    void ResetParameters();

    std::vector<std::string> categories() const override;
    std::vector<engine::DebugEntry> entries() override;

private:
    void InitParameter();
    void propertyChanged();
};
