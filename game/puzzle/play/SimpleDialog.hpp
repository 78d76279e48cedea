#pragma once
// A sequence of messages in a dialog window: a text, a speaker picture, a window animation
// per message and an action per message. Messages advance by the next button (wired by the
// scene), by a pointer release when there is no button, or by themselves after a delay; the
// dialog can hold the game paused while it is open.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/core/event.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"

class SimpleDialog : public engine::Component {
public:
    struct DialogMessage {
        std::string text;  // "<br>" stands for a line break
        // Seconds before it advances by itself; -1 or less: never; 0 under pauseGame: at once.
        float delay = 0;
        std::int32_t characterId = 0;
        bool inverted = false;
        engine::Event<> startAction;
    };

    // ---- Set with the scene
    engine::Ref<engine::SceneObject> messageWindow;
    engine::Ref<engine::Image> messageCharacter;
    engine::Ref<engine::Label> messageText;
    engine::Ref<engine::SceneObject> backgroundPanel;  // optional
    engine::Ref<engine::Button> nextButton;            // optional
    std::shared_ptr<engine::AnimationClip> defaultAnimation;
    std::shared_ptr<engine::AnimationClip> invertedAnimation;
    // Characters per line of the hard wrap; 0: no wrap.
    std::int32_t lineLengthLimit = 0;
    bool pauseGame = false;
    std::vector<DialogMessage> messages;
    std::vector<std::shared_ptr<engine::Sprite>> characters;

    // ---- Run-time state
    std::int32_t currentMessage = -1;
    float timeToNextMessage = 0;
    engine::Ref<engine::Animation> anim;

    void NextMessage();
    void GoToMessage(std::int32_t id);
    void SkipDialog();
    bool IsClosed() const { return currentMessage >= MessageCount(); }

    void on_start() override;
    void on_update() override;

private:
    std::int32_t MessageCount() const { return static_cast<std::int32_t>(messages.size()); }
    static void Show(engine::SceneObject* o, bool shown);
};
