#include "menus/TypeWriter.h"

#include <cstdio>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/text/Texts.h"
#include "state/GameManager.h"

namespace {

constexpr int kBriefedLevels = 19;

}  // namespace

std::string TypeWriter::LevelMessageKey(int level) {
    if (level < 1 || level > kBriefedLevels) return {};
    char key[16];
    std::snprintf(key, sizeof key, "briefing.%02d", level);
    return key;
}

std::string_view TypeWriter::LevelMessage(int level) {
    const std::string key = LevelMessageKey(level);
    if (key.empty()) return {};
    return platform::Texts::English(key);
}

void TypeWriter::Start() {
    textComp = sceneObject()->GetComponent<engine::Text>();
    if (std::string key = LevelMessageKey(GameManager::Instance().CurrentLevel); !key.empty()) {
        message = platform::Texts::English(key);
        messageKey = std::move(key);
    }
    if (engine::Text* text = textComp.Get()) {
        // The whole message is what its key gives: a drawing in another language types out as much of its own.
        if (!messageKey.empty() && message == platform::Texts::English(messageKey)) platform::Texts::Set(*text, messageKey);
        else text->keys.clear();
        text->text.clear();
    }
    else engine::Debug::LogError("TypeWriter on " + sceneObject()->name + " has no text to type into !");
    StartRoutine(TypeText());
}

engine::Routine TypeWriter::TypeText() {
    // A copy: the typing goes on with the message it began with.
    const std::string letters = message;
    for (char letter : letters) {
        if (engine::Text* text = textComp.Get()) text->text += letter;
        co_await engine::NextFrame();
        co_await engine::WaitForSeconds(letterPause);
    }
    engine::Debug::Log("call");
}
