#include "menus/TypeWriter.h"

#include <array>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "state/GameManager.h"

namespace {

// Letter for letter, doubled inner spaces and trailing spaces included.
constexpr std::array<std::string_view, 19> kMessages = {
    "Alpha 1!!  This is your Driving Test pick some passeger and drop them in City so Let's Go.",
    "Commandor!!  This is mission One pick the Army Commandors and Drop them in The Army Base training Center",
    "Major!!  Enemies Buse are following you in the City  Shoot them and pick Army Cammandor Back at Army Base.",
    "Attention!! In the Sea Some Enimies Aircarft are flying Be safe and Shoot the Enimies AirCarft and Drop Army "
    "Mens in the other City ",
    "Commandor!!! In the City Enimies Robots are walking freely Be safe and shoot all the robots and Park the Bus",
    "Commandor!! One of our Army Campu under Robots Control Go their and Shoot them and free the armys Commandors",
    "OFFICER!! are going other City  but some enimies are in the Army Campu go shoot them and drop them other City by "
    "flying  ",
    "OFFICER!!  pick the army and Drop them in the city Enemies Busses and Enemies Robots are following you  ",
    "OFFICER!! Enemy Busses , aircarft and Robot are in the city Kills them",
    "Dirver!! You are doing a great job. Pick the armys and drop them at safe point thire are Enemies in the city "
    "shoot them and drop the army force safe.",
    "Colonel!! Never lose hope you can destroy them all.Be confident! Nation'll be proud of you",
    "Colonel!! Great Job you are a real hero. Few more efforts are required",
    "Colonel!! You are trapped and air crafts are comming deffend your power and destroy them all",
    "Colonel!! destruct their whole area show them the power of your Army",
    "Colonel!! Take the revenge hit them hard. One taste of battle they'll never try to look at us again",
    "Colonel!! Shoot your targets and defend your Glory. Victroy'll be our's",
    "Colonel!! Peace or War they need lessson.Let them show waht we could do",
    "Colonel!!  Because they love to be kicked around rather talks. so lets kick them out",
    "Colonel!! Its your last war win or lose now in your hands. Do your best to save your Nation",
};

}  // namespace

std::string_view TypeWriter::LevelMessage(int level) {
    if (level < 1 || level > static_cast<int>(kMessages.size())) return {};
    return kMessages[static_cast<size_t>(level - 1)];
}

void TypeWriter::Start() {
    textComp = sceneObject()->GetComponent<engine::Text>();
    if (std::string_view briefing = LevelMessage(GameManager::Instance().CurrentLevel); !briefing.empty())
        message = std::string(briefing);
    if (engine::Text* text = textComp.Get()) text->text.clear();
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
